// SPDX-License-Identifier: MIT
// What drawing one of the home page's texts costs, face by face: run under callgrind with
// --toggle-collect=DrawOnce, once per text, to count only the drawing (the font database
// set up before it is shared by every face).
//
// usage: bench-glyph-cost notice|introduction|loading|status
#include <QApplication>
#include <QFontInfo>
#include <QImage>
#include <QPainter>
#include <cstdio>
#include <cstring>

#include "shell/application.h"
#include "shell/texts.h"
#include "shell/window_layout.h"

extern "C" __attribute__((noinline)) void DrawOnce(QImage& canvas, const QFont& font,
                                                   const QString& text, int flags) {
  QPainter p(&canvas);
  p.setFont(font);
  p.drawText(canvas.rect(), flags, text);
}

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  qirvo::PrepareApplication();
  if (argc != 2) return 2;
  QFont song(QString::fromUtf8(qirvo::kSongFamily));
  song.setPixelSize(12);
  QFont font = QApplication::font();
  QString text;
  int flags = Qt::AlignLeft | Qt::AlignVCenter;
  if (std::strcmp(argv[1], "notice") == 0) {
    font = song, text = QString::fromUtf8(qirvo::kNoticeText);
  } else if (std::strcmp(argv[1], "introduction") == 0) {
    text = QString::fromUtf8(qirvo::kIntroductionText), flags = Qt::TextWordWrap;
  } else if (std::strcmp(argv[1], "loading") == 0) {
    text = QString::fromUtf8("图片正在加载中,请销等...");
  } else if (std::strcmp(argv[1], "status") == 0) {
    font = song, text = QString::fromUtf8("VEXA丶Qirvo - 官方网址:http://127.0.0.1:1 - 更新时间:");
  } else {
    return 2;
  }
  font.setStyleStrategy(QFont::NoFontMerging);
  QImage canvas(392, 136, QImage::Format_ARGB32_Premultiplied);
  canvas.fill(Qt::white);
  QFontMetrics(QApplication::font()).height();  // the font database, outside the count
  DrawOnce(canvas, font, text, flags);
  const QFontInfo info(font);
  std::printf("%s: %s %d px, %lld characters\n", argv[1], qPrintable(info.family()),
              info.pixelSize(), static_cast<long long>(text.size()));
  return 0;
}
