// Whether the tests' executable has threads. The browser build (WebAssembly without threads)
// has no second thread and so no audio device of SDL's either, whose mixing runs on a thread
// of its own: the tests that need one are skipped there, and the browser test hears the page's
// own output instead.
#pragma once

#ifdef __EMSCRIPTEN__
constexpr bool haveThreads = false;
#else
constexpr bool haveThreads = true;
#endif
