// Values that live for the whole run of the process, and putting them back.
//
// Every module that keeps such values (the canvas, the keyboard buffer, the
// loaded fonts, the link table, ...) registers, beside them, how to return them
// to what a fresh process has. ResetProcessState runs all of those, so that
// one call starts over without knowing which modules are linked in; the test
// fixture calls it before every test. The backend and the environment are not
// part of it: whoever resets chooses those.
#pragma once

// Registers reset for ResetProcessState; meant for a namespace-scope object
// beside the state it resets. The resets must not depend on one another: they
// run in no particular order.
class StateReset {
 public:
  explicit StateReset(void (*reset)());
};

// Runs every registered reset.
void ResetProcessState();
