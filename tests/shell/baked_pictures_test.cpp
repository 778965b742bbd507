// SPDX-License-Identifier: MIT
// The pixels the window carries are the committed pictures' own, and the home skin is
// drawn from them where they lie, not from a copy.
#include "shell/baked_pictures.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPixmap>
#include <QString>
#include <cstring>
#include <string>
#include <string_view>

namespace qirvo {
namespace {

QImage Decoded(const char* file) {
  return QImage(QStringLiteral(QIRVO_SOURCE_DIR "/assets/") + file)
      .convertToFormat(QImage::Format_RGB32);
}

TEST(BakedPictures, EachIsItsCommittedPictureDecoded) {
  const struct {
    const char* name;
    const char* file;
  } pictures[] = {
      {"skin0", "skins/skin0.jpg"},
      {"skin1", "skins/skin1.jpg"},
      {"skin2", "skins/skin2.jpg"},
      {"skin3", "skins/skin3.jpg"},
      {"skin4", "skins/skin4.jpg"},
      {"intro_panel", "pictures/intro_panel.jpg"},
      {"separator", "pictures/separator.jpg"},
      {"hdp_2", "slides/hdp_2.jpg"},
  };
  for (const auto& p : pictures) {
    SCOPED_TRACE(p.name);
    const QImage expected = Decoded(p.file);
    ASSERT_FALSE(expected.isNull());
    EXPECT_EQ(BakedImage(p.name).convertToFormat(QImage::Format_RGB32), expected);
  }
  const QImage icon(QStringLiteral(QIRVO_SOURCE_DIR "/assets/qirvo-48.png"));
  EXPECT_EQ(BakedImage("icon").convertToFormat(QImage::Format_ARGB32),
            icon.convertToFormat(QImage::Format_ARGB32));
}

const BakedPicture* Baked(std::string_view name) {
  for (std::size_t i = 0; i < kBakedPictureCount; ++i)
    if (kBakedPictures[i].name == name) return &kBakedPictures[i];
  return nullptr;
}

// The skins but the home one carry exactly the band of rows where they differ from it: from
// the first row that differs to the last.
TEST(BakedPictures, TheOtherSkinsCarryOnlyTheRowsWhereTheyDifferFromTheHomeSkin) {
  const QImage home = Decoded("skins/skin0.jpg");
  for (const char* name : {"skin1", "skin2", "skin3", "skin4"}) {
    SCOPED_TRACE(name);
    const QImage skin = Decoded((std::string("skins/") + name + ".jpg").c_str());
    int first = -1, last = -1;
    for (int y = 0; y < skin.height(); ++y)
      if (std::memcmp(skin.constScanLine(y), home.constScanLine(y),
                      static_cast<size_t>(skin.bytesPerLine())) != 0)
        last = y, first = first < 0 ? y : first;
    ASSERT_GE(first, 0);
    const BakedPicture* baked = Baked(name);
    ASSERT_NE(baked, nullptr);
    EXPECT_EQ(baked->top, first);
    EXPECT_EQ(baked->top + baked->rows - 1, last);
  }
}

TEST(BakedPictures, TheHomeSkinIsTheReadOnlyDataItself) {
  const QImage skin = BakedImage("skin0");
  ASSERT_FALSE(skin.isNull());
  const BakedPicture* baked = Baked("skin0");
  ASSERT_NE(baked, nullptr);
  EXPECT_EQ(static_cast<const void*>(skin.constBits()), static_cast<const void*>(baked->pixels));
  // The window draws it as a pixmap, which must share those pixels too.
  EXPECT_EQ(static_cast<const void*>(QPixmap::fromImage(skin).toImage().constBits()),
            static_cast<const void*>(baked->pixels));
}

TEST(BakedPictures, AnUnknownNameIsANullImage) { EXPECT_TRUE(BakedImage("skin9").isNull()); }

}  // namespace
}  // namespace qirvo
