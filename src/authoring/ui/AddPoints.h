#pragma once

#include "authoring/PointList.h"
#include "authoring/PointPicker.h"

#include <QString>

class QWidget;

namespace tessaro::store {
class DataModule;
}

namespace tessaro::authoring::ui {

/// Opens the picker for a window's point list and appends what the learner confirms. A list
/// that is full already is refused with the caller's limit message. Returns whether points
/// were added.
bool AddPoints(QWidget* parent, store::DataModule& module, PointList& list, PickerMode mode,
               const QString& limitMessage);

/// The limit messages of the entry and the edit window.
QString entryLimitMessage();
QString editLimitMessage();

} // namespace tessaro::authoring::ui
