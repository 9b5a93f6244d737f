#pragma once
// The training model: menus, records, the trainer, the stores and statistics.
#include "Cp932.h"
#include "DataFileError.h"
#include "DateTime.h"
#include "Errors.h"
#include "MenuManager.h"
#include "RecordManager.h"
#include "ScoreTable.h"
#include "Stream.h"
#include "TestRecord.h"
#include "Trainer.h"
#include "TrainingMenu.h"
