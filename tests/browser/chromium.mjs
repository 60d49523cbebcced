// A small client of Chromium's DevTools protocol over the pipe of --remote-debugging-pipe
// (messages of JSON, each ended by a zero byte), enough to drive one page: commands, awaited
// answers and events. Used by the browser test.
import { spawn } from "node:child_process";
import { mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";

export class Chromium {
  // Starts headless Chromium with a fresh profile; extraFlags add to the fixed ones.
  static async launch(extraFlags = []) {
    const profile = mkdtempSync(join(tmpdir(), "crush-chromium-"));
    const flags = [
      "--headless", "--no-sandbox", "--disable-gpu", "--disable-background-networking",
      "--disable-component-update", "--disable-sync", "--no-first-run",
      `--user-data-dir=${profile}`, "--remote-debugging-pipe", ...extraFlags, "about:blank",
    ];
    const child = spawn("/usr/bin/chromium", flags,
                        { stdio: ["ignore", "ignore", "pipe", "pipe", "pipe"] });
    const browser = new Chromium(child, profile);
    await browser.send("Target.getTargets");
    return browser;
  }

  constructor(child, profile) {
    this.child = child;
    this.profile = profile;
    this.nextId = 1;
    this.pending = new Map();
    this.listeners = [];
    this.stderr = "";
    this.exited = new Promise((resolve) => child.on("exit", resolve));
    child.stderr.on("data", (chunk) => { this.stderr += chunk; });
    let buffered = Buffer.alloc(0);
    child.stdio[4].on("data", (chunk) => {
      buffered = Buffer.concat([buffered, chunk]);
      let end;
      while ((end = buffered.indexOf(0)) >= 0) {
        this.receive(JSON.parse(buffered.subarray(0, end).toString("utf8")));
        buffered = buffered.subarray(end + 1);
      }
    });
    child.on("exit", () => {
      for (const { reject } of this.pending.values()) {
        reject(new Error(`Chromium ended: ${this.stderr.trim().split("\n").slice(-3).join(" ")}`));
      }
      this.pending.clear();
    });
  }

  receive(message) {
    if (message.id !== undefined) {
      const waiting = this.pending.get(message.id);
      this.pending.delete(message.id);
      if (message.error) {
        waiting.reject(new Error(`${waiting.method}: ${message.error.message}`));
      } else {
        waiting.resolve(message.result);
      }
    } else {
      for (const listener of this.listeners) {
        listener(message);
      }
    }
  }

  // Sends a command, to the browser or (with sessionId) to a page, and awaits its answer.
  send(method, params = {}, sessionId = undefined) {
    const id = this.nextId++;
    const message = { id, method, params };
    if (sessionId) {
      message.sessionId = sessionId;
    }
    return new Promise((resolve, reject) => {
      this.pending.set(id, { resolve, reject, method });
      this.child.stdio[3].write(JSON.stringify(message) + "\0");
    });
  }

  // Opens a page of the given size and returns it.
  async openPage(width, height) {
    const { targetId } = await this.send("Target.createTarget", { url: "about:blank" });
    const { sessionId } = await this.send("Target.attachToTarget", { targetId, flatten: true });
    const page = new Page(this, sessionId);
    await page.send("Page.enable");
    await page.send("Runtime.enable");
    await page.send("Emulation.setDeviceMetricsOverride",
                    { width, height, deviceScaleFactor: 1, mobile: false });
    return page;
  }

  // Asks Chromium to quit (ending it after 5 s otherwise), then removes its profile.
  async close() {
    const timer = setTimeout(() => this.child.kill("SIGKILL"), 5000);
    this.send("Browser.close").catch(() => {});
    await this.exited;
    clearTimeout(timer);
    rmSync(this.profile, { recursive: true, force: true, maxRetries: 5, retryDelay: 200 });
  }
}

export class Page {
  constructor(browser, sessionId) {
    this.browser = browser;
    this.sessionId = sessionId;
    this.consoleLines = [];
    browser.listeners.push((message) => {
      if (message.sessionId !== sessionId) {
        return;
      }
      if (message.method === "Runtime.consoleAPICalled") {
        this.consoleLines.push(message.params.args.map((a) => a.value ?? a.description).join(" "));
      } else if (message.method === "Runtime.exceptionThrown") {
        this.consoleLines.push(`exception: ${message.params.exceptionDetails.exception?.description}`);
      }
    });
  }

  send(method, params = {}) {
    return this.browser.send(method, params, this.sessionId);
  }

  // Calls handler with the parameters of each of the page's events of this kind.
  on(method, handler) {
    this.browser.listeners.push((message) => {
      if (message.sessionId === this.sessionId && message.method === method) {
        handler(message.params);
      }
    });
  }

  // The value of a JavaScript expression in the page (awaited when it is a promise).
  async evaluate(expression) {
    const { result, exceptionDetails } = await this.send("Runtime.evaluate",
        { expression, awaitPromise: true, returnByValue: true });
    if (exceptionDetails) {
      throw new Error(`${expression}: ${exceptionDetails.exception?.description ?? exceptionDetails.text}`);
    }
    return result.value;
  }

  // Waits until the expression is true, checking every 50 ms; false after timeoutMs. An
  // expression that throws (the page not there yet) counts as false.
  async waitFor(expression, timeoutMs) {
    const start = Date.now();
    while (Date.now() - start < timeoutMs) {
      if (await this.evaluate(expression).catch(() => false)) {
        return true;
      }
      await new Promise((resolve) => setTimeout(resolve, 50));
    }
    return false;
  }

  async click(x, y) {
    for (const type of ["mouseMoved", "mousePressed", "mouseReleased"]) {
      await this.send("Input.dispatchMouseEvent",
                      { type, x, y, button: type === "mouseMoved" ? "none" : "left", clickCount: 1 });
    }
  }

  async moveMouse(x, y) {
    await this.send("Input.dispatchMouseEvent", { type: "mouseMoved", x, y, button: "none" });
  }

  // Presses and releases a key: key is the DOM key value, code its physical key, keyCode the
  // Windows virtual-key code.
  async press(key, code, keyCode) {
    const text = key.length === 1 ? key : undefined;
    await this.send("Input.dispatchKeyEvent",
                    { type: "keyDown", key, code, windowsVirtualKeyCode: keyCode, text });
    await this.send("Input.dispatchKeyEvent",
                    { type: "keyUp", key, code, windowsVirtualKeyCode: keyCode });
  }

  // A PNG of the page's region, exact pixels.
  async screenshot(clip) {
    const { data } = await this.send("Page.captureScreenshot",
                                     { format: "png", clip: { ...clip, scale: 1 } });
    return Buffer.from(data, "base64");
  }
}
