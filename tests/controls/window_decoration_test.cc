/*
 * Builds one window holding tagged and untagged labels and checks that ApplyMenuLabels sets every
 * label tagged 100..1999 to a width of 156 and shortens its caption, while other labels keep their
 * text and width. Label attaches the tag through kTagProperty only when the QVariant is valid, so
 * an empty QVariant gives a label with no tag at all.
 */
#include "controls/window_decoration.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QWidget>

namespace korvelant {
namespace {

QLabel* Label(QWidget* window, const QString& text, QVariant tag) {
  auto* label = new QLabel(text, window);
  if (tag.isValid()) label->setProperty(kTagProperty, tag);
  return label;
}

TEST(WindowDecoration, MenuLabelsGetTheColumnWidthAndShortCaptions) {
  QWidget window;
  QLabel* exit = Label(&window, QStringLiteral("    Beenden"), 100);
  QLabel* backup = Label(&window, QStringLiteral("    Datensicherung (Backup)"), 200);
  QLabel* list = Label(&window, QString::fromUtf8("Logbuch als Liste öffnen"), 250);
  QLabel* plain = Label(&window, QStringLiteral("Datensicherung (Backup)"), 99);
  QLabel* untagged = Label(&window, QStringLiteral("    Notiz"), QVariant());
  // Without a caption wider than 156, the width check could pass without any label being narrowed.
  ASSERT_GT(backup->sizeHint().width(), 156) << "the test needs a caption wider than the column";
  const int plain_width = plain->width();
  ApplyMenuLabels(&window);
  EXPECT_EQ(exit->width(), 156);
  EXPECT_EQ(backup->width(), 156);
  EXPECT_EQ(list->width(), 156);
  // Both long captions come back shorter and without their leading blanks.
  EXPECT_EQ(backup->text(), QStringLiteral("Backup"));
  EXPECT_EQ(list->text(), QStringLiteral("Logbuch als Liste"));
  // Labels outside 100..1999 keep caption and width.
  EXPECT_EQ(plain->text(), QStringLiteral("Datensicherung (Backup)"));
  EXPECT_EQ(plain->width(), plain_width);
  EXPECT_EQ(untagged->text(), QStringLiteral("    Notiz"));
}

}  // namespace
}  // namespace korvelant
