// The built-in calculator.
#pragma once

void RunCalculator();
