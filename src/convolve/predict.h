// Predict, then see. While a slide is paused, ? (or Y) asks the student for
// y at the next breakpoint (where Page Down would go) before the slide gets
// there; the slide then runs on to it and pauses, and window 3 marks the
// guess beside the curve with y's exact value there and how far off the
// guess was. People learn much more from a demonstration when they predict
// its outcome first. With predictions on for every run (--predict, or the
// browser page's switch), every breakpoint pauses the slide, at any level,
// and the next guess is asked at once.
#pragma once

#include <string>
#include <vector>

#include "convolve/run_state.h"

void set_predict_mode(bool on);
bool predict_mode();

// The guess as typed: a finite number and nothing else. Empty text, "nan",
// "inf" and numbers too large for a double (1e999) are no guess.
bool read_guess(const char* text, double& guess);

// A guess is right within 5 % of y's range over the slide, or within 0.01
// where that is more.
bool guess_is_right(double guess, double exact, double range);

// What window 3 writes beside a judged guess: "guess 0.4 · exact 0.5 · off
// 0.1", each number with three significant digits.
std::string verdict_text(const prediction& p);

// "Predictions: 3 of 4 right"; "" when no guess was made.
std::string prediction_score(const std::vector<prediction>& p);

// The first breakpoint after step at, as Page Down finds it; 0 for none.
int next_breakpoint(const run_state& r);

// ? or Y in a paused slide. The next breakpoint's guess, typed in a small
// entry in window 3's top right corner: Enter takes a guess and sets the
// slide running to that breakpoint; Escape leaves everything as it was; a
// text that is no number beeps and is asked again. With no breakpoint ahead
// there is nothing to predict: a short beep. Returns true when a guess was
// taken.
bool ask_prediction(run_state& r);

// After each step of the slide: at the breakpoint a guess waits for, the
// slide pauses, the guess is judged (a high tone when right, a low one
// otherwise) and marked. With predictions on for every run, every
// breakpoint pauses the slide and asks for the next guess at once.
void after_slide_step(run_state& r);

// At the start of a slide with predictions on: the first guess.
void start_predicting(run_state& r);

// The marks of the guesses made for steps up to j, on the active page, where
// step j's drawing (the curve from the step before, the cursor) may have
// covered them, or where step j is their breakpoint: part of drawing step
// j, so a step reached by moving in time shows the guesses made up to it.
void draw_predictions(const run_state& r, int j);
