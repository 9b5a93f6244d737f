#pragma once
// A data problem (a file that could not be read or saved, where it went) in
// the user's language, for the window's error box.
#include <QString>

#include "DataStores.h"

QString ProblemText(const TDataProblem& p);
