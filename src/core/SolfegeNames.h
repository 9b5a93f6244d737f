#pragma once
// Letter names beside solfège answer names, a reading aid for learners who
// read English: the names stay as the menus hold them.
#include <string>

// "ドミソ4" -> "ドミソ4 (C-E-G)", "ド♯" -> "ド♯ (C♯)", "ミb" -> "ミb (Eb)". The
// name must be solfège syllables (ド レ ミ ファ ソ ラ シ, each optionally
// followed by ♯ ♭ # or b), optionally followed by an octave number (ASCII
// digits); the accidentals keep their form. Any other name, and text that is
// not valid UTF-8, comes back unchanged. UTF-8 in and out; never throws.
std::string WithLetterNames(const std::string& name);

// The letter names alone ("C-E-G"); empty for a name WithLetterNames leaves unchanged.
std::string LetterNames(const std::string& name);
