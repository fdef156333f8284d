// Runs before the program starts under Node: its environment is the process's own, as for a desktop
// program (the C library otherwise sees a fixed stand-in environment).
Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function () {
  Object.assign(ENV, process.env);
});
