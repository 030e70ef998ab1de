#pragma once
// morva-gallery: the README's pictures, each drawn by one run under Xvfb.
#include <QDateTime>
#include <QString>

class QWidget;

// The kit's sample plain window, on sample gaugings held in memory.
int gallerySample(const QString& out);

// One of the real screens on a demo database, the session in company 1 with SYSDATE pinned at
// now: "register", "due" (the register kept to its overdue vehicles), "detail", "lookup",
// "error", "history", "deleted" or "chart". Returns the exit status.
int galleryScreen(const QString& screen, const QString& database, const QDateTime& now,
                  const QString& out);
bool isGalleryScreen(const QString& name);

// Lets pending paints finish, then saves the window's picture as PNG.
bool savePicture(QWidget* window, const QString& out);
