// Run by each test executable of the browser build before its main, under node: SDL reads its
// variables (SDL_AUDIODRIVER) from the program's own environment, which starts empty in
// WebAssembly, so node's are copied in, as a native test sees those it was started with.
Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function() {
    for (var name in process.env) {
        if (name.indexOf('SDL_') === 0) {
            ENV[name] = process.env[name];
        }
    }
});
