#pragma once
// The settings page's guide for a new learner, in the window's language.
#include <QString>

QString GuideText();
