// The animated convolution run.
#pragma once

void begin_convolution();
