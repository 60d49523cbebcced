// The show in headless Chromium as a person meets it, driven through the DevTools protocol:
// the page loads and the setup dialog appears; Run starts the boot screen, whose frames equal
// those the native program draws; Space reaches the cracktro with the audio running and heard,
// Space the trainer, N the room, where a click on the floor walks the actor; the story goes on
// up the stairs to the guitar, whose track is heard, and the eject leads to the closing
// picture, where Space ends the show and the page says so. "Start again" brings the dialog
// back, whose Escape cancels; once more, with Fullscreen ticked and Enter, the page goes to
// fullscreen, and Escape on the boot screen ends the show.
// Then each failure is one sentence on the page: an archive that cannot be fetched, one that
// holds no archive (the program opens it empty, and its first font is missing), and a browser
// without WebAssembly.
// Screenshots are checked by the native build's frame-check and room-check, the story's clicks
// placed by its story-points. Prints the times it measured, and writes a screenshot of the
// whole page during the cracktro to PAGE_SHOT.
// Usage: node browser_test.mjs URL NATIVE_BUILD_DIR WORK_DIR PAGE_SHOT
import { Chromium } from "./chromium.mjs";
import { execFileSync } from "node:child_process";
import { writeFileSync } from "node:fs";
import { join } from "node:path";

const [url, nativeDir, workDir, pageShot] = process.argv.slice(2);
const windowWidth = 1400, windowHeight = 1000; // the show's size: 1280x800, 4 times the frame
const floor = { x: 122, y: 150 };               // a frame point on the ground floor

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

class Failure extends Error {}
function expect(condition, what) {
  if (!condition) {
    throw new Failure(what);
  }
}

// Runs a native check beside the archives; its output line and whether it matched.
function nativeCheck(tool, args) {
  try {
    const output = execFileSync(join(nativeDir, tool), args, { cwd: nativeDir, encoding: "utf8" });
    return { matched: true, output: output.trim() };
  } catch (error) {
    return { matched: false, output: `${error.stdout ?? ""}${error.stderr ?? ""}`.trim() };
  }
}

// The canvas's place in the page.
function canvasRect(page) {
  return page.evaluate(`(() => {
    const r = document.getElementById("canvas").getBoundingClientRect();
    return { x: r.x, y: r.y, width: r.width, height: r.height };
  })()`);
}

let shots = 0;
async function shootCanvas(page, name) {
  const rect = await canvasRect(page);
  const path = join(workDir, `${String(++shots).padStart(2, "0")}-${name}.png`);
  writeFileSync(path, await page.screenshot(rect));
  return { path, rect };
}

// Takes screenshots until the check passes, for up to timeoutMs, and at least three times
// (a check can take seconds).
async function soonShows(page, name, tool, args, timeoutMs) {
  const start = Date.now();
  let result;
  for (let tries = 1; tries <= 3 || Date.now() - start < timeoutMs; ++tries) {
    const { path } = await shootCanvas(page, name);
    result = nativeCheck(tool, [path, ...args]);
    if (result.matched) {
      console.log(`  ${name}: ${result.output}`);
      return result;
    }
    await sleep(250);
  }
  throw new Failure(`${name}: ${result.output}`);
}

// Waits (at most 10 s) until the canvas stands still: two shots 0.3 s apart the same. Until
// the guitar is taken nothing in the room moves but the actor and the view.
async function canvasSettles(page) {
  const rect = await canvasRect(page);
  let before = await page.screenshot(rect);
  for (let tries = 0; tries < 30; ++tries) {
    await sleep(300);
    const after = await page.screenshot(rect);
    if (after.equals(before)) {
      return true;
    }
    before = after;
  }
  return false;
}

// Waits until the page says how the run ended.
async function endSays(page, sentence) {
  const said = `document.getElementById("message").textContent`;
  expect(await page.waitFor(`${said} === ${JSON.stringify(sentence)}`, 10000),
         `the page says "${await page.evaluate(said)}", not "${sentence}"`);
  console.log(`  the page: "${sentence}"`);
}

// Clicks "Start again" and waits for the dialog, which must be the first one's.
async function startAgain(page) {
  const button = await page.evaluate(`(() => {
    const r = document.getElementById("again").getBoundingClientRect();
    return { x: r.x + r.width / 2, y: r.y + r.height / 2 };
  })()`);
  await page.click(button.x, button.y);
  expect(await page.waitFor(`document.getElementById("canvas").width === 330`, 10000),
         "Start again did not bring the setup dialog back");
  await soonShows(page, "dialog-again", "tests/window/frame-check", ["dialog"], 2000);
}

const canvasSize = (page) => page.evaluate(
    `document.getElementById("canvas").width + "x" + document.getElementById("canvas").height`);

async function run(page, measured) {
  // The canvas's sizes as they change, timed from the start of the page's load.
  await page.send("Page.addScriptToEvaluateOnNewDocument", { source: `
    window.canvasSizes = [];
    new MutationObserver((records) => {
      for (const record of records) {
        if (record.target.id === "canvas") {
          canvasSizes.push({ ms: performance.now(), width: record.target.width,
                             height: record.target.height });
        }
      }
    }).observe(document, { attributes: true, subtree: true, attributeFilter: ["width"] });` });
  await page.send("Page.navigate", { url });

  console.log("The page loads and the setup dialog appears:");
  expect(await page.waitFor(`document.getElementById("canvas").width === 330`, 60000),
         `no setup dialog within 60 s; the page says "${await page.evaluate(
             `document.getElementById("message").textContent`).catch(() => "")}"`);
  measured.dialogMs = await page.evaluate(`canvasSizes.find((s) => s.width === 330).ms`);
  const dialog = await canvasRect(page);
  await soonShows(page, "dialog", "tests/window/frame-check", ["dialog"], 2000);

  console.log("Run starts the show at the largest size that fits, on the boot screen:");
  const clickMs = await page.evaluate("performance.now()");
  await page.click(dialog.x + 106 + 107, dialog.y + 108 + 13); // the Run button's centre
  expect(await page.waitFor(`document.getElementById("canvas").width === 1280`, 10000),
         `Run did not open the show's canvas; it is ${await canvasSize(page)}`);
  measured.runToShowMs =
      (await page.evaluate(`canvasSizes.find((s) => s.width === 1280).ms`)) - clickMs;
  const rect = await canvasRect(page);
  const first = await soonShows(page, "boot", "tests/window/frame-check", ["boot"], 3000);
  await sleep(1000);
  const later = await soonShows(page, "boot", "tests/window/frame-check", ["boot"], 3000);
  const step = (result) => Number(/step (\d+)/.exec(result.output)[1]);
  expect(step(later) > step(first), `the boot sequence stood still at step ${step(first)}`);

  console.log("Space reaches the cracktro, whose music plays:");
  await page.press(" ", "Space", 32);
  await sleep(1000); // the boot sequence's last two steps, then a moment of the cracktro
  await soonShows(page, "cracktro", "tests/window/frame-check", ["cracktro"], 5000);
  expect(await page.evaluate(`crushAndShatter.program.SDL2.audioContext.state`) === "running",
         "the audio output is not running");
  measured.sampleRateHz = await page.evaluate(`crushAndShatter.program.SDL2.audioContext.sampleRate`);
  expect(await page.waitFor(`crushAndShatter.outputLevel() > 0.01`, 10000),
         "the cracktro's music is not heard");
  measured.cracktroLevel = await page.evaluate(`crushAndShatter.outputLevel()`);
  writeFileSync(pageShot, await page.screenshot({ x: 0, y: 0, width: windowWidth,
                                                  height: windowHeight }));

  console.log("Space reaches the trainer, N the room:");
  await page.press(" ", "Space", 32);
  await sleep(500);
  await soonShows(page, "trainer", "tests/window/frame-check", ["trainer"], 5000);
  await page.press("n", "KeyN", 78);
  const at = { x: floor.x * 4 + 2, y: floor.y * 4 + 2 };
  await page.moveMouse(rect.x + at.x, rect.y + at.y);
  await soonShows(page, "room", "tests/browser/room-check", ["entered", `${at.x}`, `${at.y}`], 10000);

  // The story's clicks from here on, as a headless run of the same story places and times
  // them at this size: the walk on the floor, the stairs, along the gallery, the guitar and
  // the eject.
  const story = execFileSync(join(nativeDir, "tests/window/story-points"),
                             [`${rect.width}x${rect.height}`, `${at.x}`, `${at.y}`],
                             { cwd: nativeDir, encoding: "utf8" })
      .trim().split("\n").map((line) => {
        const [name, x, y, ms] = line.split(" ");
        return { name, x: Number(x), y: Number(y), ms: Number(ms) };
      });

  // Each main-loop pass is timed, and each audio buffer that reaches the output too late is
  // counted, from the first click in the room on.
  await page.evaluate(`(() => {
    const program = crushAndShatter.program;
    window.passMs = [];
    window.audioBuffers = { late: 0, all: 0 };
    let started = 0;
    program.preMainLoop = () => { started = performance.now(); };
    program.postMainLoop = () => { passMs.push(performance.now() - started); };
    const node = program.SDL2.audio.scriptProcessorNode;
    const context = program.SDL2.audioContext;
    const fill = node.onaudioprocess;
    node.onaudioprocess = (event) => {
      audioBuffers.all += 1;
      audioBuffers.late += context.currentTime > event.playbackTime ? 1 : 0;
      fill(event);
    };
  })()`);
  const passTimes = async () => {
    const passes = await page.evaluate("passMs.splice(0)");
    passes.sort((a, b) => a - b);
    return { passes: passes.length, median: passes[Math.floor(passes.length / 2)],
             p95: passes[Math.floor(passes.length * 0.95)], max: passes[passes.length - 1] };
  };

  for (const move of story) {
    const point = move.name === "floor" ? at : { x: move.x + 2, y: move.y + 2 };
    await page.click(rect.x + point.x, rect.y + point.y);
    await sleep(move.ms + 300);
    if (move.name === "floor") {
      console.log("A click on the floor walks the actor there:");
      await soonShows(page, "walked", "tests/browser/room-check",
                      ["walked", `${at.x}`, `${at.y}`], 10000);
      measured.walkPassMs = await passTimes();
    } else if (move.name === "stairs" || move.name === "walk") {
      expect(await canvasSettles(page), `the room did not come to rest after the ${move.name}`);
    } else if (move.name === "guitar") {
      console.log("Up the stairs, along the gallery to the guitar; the actor plays along:");
      await soonShows(page, "panel", "tests/window/frame-check", ["panel"], 5000);
      expect(await page.waitFor(`crushAndShatter.outputLevel() > 0.01`, 5000),
             "the first track is not heard");
      await page.evaluate("passMs.splice(0)");
      await sleep(3000);
      measured.rockOutPassMs = await passTimes();
    }
  }
  measured.audioBuffers = await page.evaluate("audioBuffers");

  console.log("The eject leads to the closing picture; Space on it ends the show:");
  await soonShows(page, "end", "tests/window/frame-check", ["end"], 10000);
  await page.press(" ", "Space", 32);
  await endSays(page, "The show is over.");
  expect(await page.evaluate(`!document.getElementById("again").hidden`),
         "the page does not offer to start again");

  console.log("Start again brings the dialog back; Escape there cancels:");
  await startAgain(page);
  await page.press("Escape", "Escape", 27);
  await endSays(page, "The show was cancelled.");

  console.log("Start again; Space ticks Fullscreen and Enter runs; Escape ends the show:");
  await startAgain(page);
  await page.press(" ", "Space", 32);
  await page.press("Enter", "Enter", 13);
  await soonShows(page, "boot-again", "tests/window/frame-check", ["boot"], 5000);
  expect(await page.evaluate(`document.fullscreenElement?.id === "stage"`),
         "the show is not in fullscreen");
  console.log("  the page's stage is in fullscreen");
  await page.press("Escape", "Escape", 27);
  await endSays(page, "The show is over.");
  expect(await page.evaluate(`document.fullscreenElement === null`),
         "the page stays in fullscreen after the show");

  console.log("Each failure is one sentence on the page:");
  await failureSays(page, { archive: "music.qar", status: 404 },
                    "music.qar could not be fetched (404 Not Found).");
  await failureSays(page, { archive: "interface.qar", status: 200 },
                    "The show could not start: c64font.fnt: cannot load.");
  await failureSays(page, { noWebAssembly: true },
                    "This browser cannot run WebAssembly, which the show needs.");
}

// Loads the page again with one archive answered by the server with `status` (and, for 200,
// with bytes that are no archive), or in a browser without WebAssembly, and expects the
// sentence; Run is clicked when the dialog shows.
async function failureSays(page, { archive, status, noWebAssembly }, sentence) {
  let script = null;
  if (noWebAssembly) {
    ({ identifier: script } = await page.send("Page.addScriptToEvaluateOnNewDocument",
                                              { source: "delete window.WebAssembly;" }));
  } else {
    await page.send("Fetch.enable", { patterns: [{ urlPattern: `*/${archive}` }] });
  }
  await page.send("Page.navigate", { url });
  const said = `document.getElementById("message").textContent`;
  const start = Date.now();
  let clickedRun = false;
  while (Date.now() - start < 20000 && await page.evaluate(said).catch(() => "") !== sentence) {
    if (!clickedRun &&
        await page.evaluate(`document.getElementById("canvas").width === 330`).catch(() => false)) {
      const dialog = await canvasRect(page);
      await page.click(dialog.x + 106 + 107, dialog.y + 108 + 13);
      clickedRun = true;
    }
    await sleep(100);
  }
  if (noWebAssembly) {
    await page.send("Page.removeScriptToEvaluateOnNewDocument", { identifier: script });
  } else {
    await page.send("Fetch.disable");
  }
  const shown = await page.evaluate(said);
  expect(shown === sentence, `the page says "${shown}", not "${sentence}"`);
  console.log(`  the page: "${sentence}"`);
}

const measured = {};
const browser = await Chromium.launch([
  `--window-size=${windowWidth},${windowHeight}`,
  // Headless Chromium does not let DevTools input count as the click that starts sound.
  "--autoplay-policy=no-user-gesture-required",
]);
let failed = false;
try {
  const page = await browser.openPage(windowWidth, windowHeight);
  // The archive that failureSays lets fail: its server's answer replaced.
  page.on("Fetch.requestPaused", ({ requestId, request }) => {
    const missing = request.url.endsWith("/music.qar");
    page.send("Fetch.fulfillRequest", {
      requestId, responseCode: missing ? 404 : 200, responsePhrase: missing ? "Not Found" : "OK",
      responseHeaders: [{ name: "Content-Type", value: "application/octet-stream" }],
      body: Buffer.from("no archive at all").toString("base64"),
    }).catch(() => {});
  });
  try {
    await run(page, measured);
  } catch (error) {
    failed = true;
    console.log(`FAILED: ${error.message}`);
    if (!(error instanceof Failure)) {
      console.log(error.stack);
    }
    console.log(`The page's console:\n  ${page.consoleLines.slice(-20).join("\n  ")}`);
  }
} finally {
  await browser.close();
}
console.log(`Measured: ${JSON.stringify(measured)}`);
process.exit(failed ? 1 : 0);
