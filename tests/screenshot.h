// Window tests save a picture of each window they build into the build tree's screenshots/
// folder, so that a person can look at the layout in both languages.
#pragma once

#include <QDir>
#include <QString>
#include <QWidget>

#include "test_paths.h"

namespace korvelant {

// Lays the window out (at its own size when it set one), renders it and writes screenshots/<name>.png. Returns the file's path
// (empty when it could not be written).
inline QString SaveScreenshot(QWidget* window, const QString& name) {
  QDir dir(QString::fromUtf8(KORVELANT_SCREENSHOTS));
  if (!dir.exists() && !dir.mkpath(QStringLiteral("."))) return QString();
  // A window that set its own size keeps it; others take the size their layout asks for.
  if (!window->testAttribute(Qt::WA_Resized)) window->adjustSize();
  window->ensurePolished();
  QString path = dir.filePath(name + QStringLiteral(".png"));
  return window->grab().save(path) ? path : QString();
}

}  // namespace korvelant
