// The define-functions menu and the choice of the horizontal axis.
#pragma once

void define_functions();
void define_horz();
