#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/GameRecords.h"
#include "core/RoomTuning.h"
#include "platform/render/FontCatalog.h"
#include "platform/render/SpriteLibrary.h"

// The shipped art against the shipped data: every sprite a record, a room or the room builder
// names must be painted, and the pieces that are drawn over one another must line up.
namespace {
namespace fs = std::filesystem;

fs::path DataRoot() { return fs::path(SG_SOURCE_DIR) / "data"; }

constexpr int kRooms = 3;

// Painting the whole set takes a while, so the suite does it once.
class ArtCatalogue : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    records_ = new GameRecords(GameRecords::Load(DataRoot()));
    rooms_ = new std::vector<RoomTuning>();
    for (int room = 0; room < kRooms; ++room) rooms_->push_back(RoomTuning::Load(DataRoot(), room));
    library_ = SpriteLibrary::Build(DataRoot() / "art", FontCatalog{}).release();
  }
  static void TearDownTestSuite() {
    delete library_;
    delete rooms_;
    delete records_;
  }

  static const SpriteImage* Find(const std::string& name) { return library_->Find(name); }

  static const GameRecords* records_;
  static std::vector<RoomTuning>* rooms_;
  static const SpriteLibrary* library_;
};

const GameRecords* ArtCatalogue::records_ = nullptr;
std::vector<RoomTuning>* ArtCatalogue::rooms_ = nullptr;
const SpriteLibrary* ArtCatalogue::library_ = nullptr;

size_t InkedPixels(const SpriteImage& img) {
  size_t n = 0;
  for (size_t i = 3; i < img.rgba.size(); i += 4) n += img.rgba[i] > 0;
  return n;
}

bool HasSolidPixel(const SpriteImage& img) {
  for (size_t i = 3; i < img.rgba.size(); i += 4)
    if (img.rgba[i] == 255) return true;
  return false;
}

// Share of pixels whose colour and coverage are the same in both (same-sized) pictures.
double SameShare(const SpriteImage& a, const SpriteImage& b) {
  size_t same = 0;
  const size_t pixels = a.rgba.size() / 4;
  for (size_t p = 0; p < pixels; ++p) {
    bool equal = true;
    for (size_t c = 0; c < 4; ++c) equal = equal && a.rgba[p * 4 + c] == b.rgba[p * 4 + c];
    same += equal;
  }
  return pixels ? static_cast<double>(same) / static_cast<double>(pixels) : 0.0;
}

uint32_t ColourAt(const SpriteImage& img, int x, int y) {
  const uint8_t* p = &img.rgba[(static_cast<size_t>(y) * img.width + x) * 4];
  return static_cast<uint32_t>(p[0]) << 24 | static_cast<uint32_t>(p[1]) << 16 | static_cast<uint32_t>(p[2]) << 8 | p[3];
}

// A sprite that exists, is sized to its pixels, and shows something: more than a stray
// speck, and solid somewhere (a sprite whose layers were all switched off or erased is not).
void ExpectPainted(const std::string& name, const SpriteImage* img) {
  ASSERT_NE(img, nullptr) << name << " is not in the art";
  EXPECT_EQ(img->rgba.size(), static_cast<size_t>(img->width) * img->height * 4) << name;
  EXPECT_GT(InkedPixels(*img), img->rgba.size() / 4 / 100) << name << " is (nearly) blank";
  EXPECT_TRUE(HasSolidPixel(*img)) << name << " has no solid pixel";
}

// The names GameRoomBuilder asks for with string literals (its background falls back to
// Sprite/Room/Background_<room>, and ticket frames are clamped to six).
const char* const kRoomBuilderNames[] = {
    "Sprite/Room/Background_0", "Sprite/Room/Background_1", "Sprite/Room/Background_2", "Sprite/Player/Body_0",
    "Sprite/Lottery/Ticket_0",  "Sprite/Lottery/Ticket_1",  "Sprite/Lottery/Ticket_2",  "Sprite/Lottery/Ticket_3",
    "Sprite/Lottery/Ticket_4",  "Sprite/Lottery/Ticket_5",  "Sprite/Lottery/Slot_0",    "UI/Panel",
    "UI/Icon_Coin",             "UI/Icon_Gem",              "UI/Button_Mint",           "UI/Button_Sky",
    "UI/Button_Orange"};

TEST_F(ArtCatalogue, EverySpriteTheRecordsNameIsPainted) {
  const std::vector<std::string> names = records_->SpriteNames();
  ASSERT_FALSE(names.empty());
  for (const std::string& name : names) ExpectPainted(name, Find(name));
}

TEST_F(ArtCatalogue, EveryRoomBackgroundIsPainted) {
  for (const RoomTuning& room : *rooms_) {
    const std::vector<std::string> names = room.BackGroundSpriteNames();
    ASSERT_FALSE(names.empty()) << room.FileLabel();
    for (const std::string& name : names) ExpectPainted(name, Find(name));
  }
}

TEST_F(ArtCatalogue, EverySpriteTheRoomBuilderNamesIsPainted) {
  for (const char* name : kRoomBuilderNames) ExpectPainted(name, Find(name));
}

TEST_F(ArtCatalogue, BackgroundsFillTheScreenAndCoverIt) {
  for (const RoomTuning& room : *rooms_) {
    for (const std::string& name : room.BackGroundSpriteNames()) {
      const SpriteImage* img = Find(name);
      ASSERT_NE(img, nullptr) << name;
      // 7.2 x 12.8 world units around the camera's middle, like the screen.
      EXPECT_EQ(img->width, 720) << name;
      EXPECT_EQ(img->height, 1280) << name;
      EXPECT_EQ(img->pixelsPerUnit, 100.0f) << name;
      EXPECT_EQ(img->pivot, (Vec2{0.5f, 0.5f})) << name;
      // Nothing of the room behind may show through a gap in the wall or the floor.
      EXPECT_EQ(InkedPixels(*img), static_cast<size_t>(img->width) * img->height) << name;
      bool opaque = true;
      for (size_t i = 3; i < img->rgba.size() && opaque; i += 4) opaque = img->rgba[i] == 255;
      EXPECT_TRUE(opaque) << name << " is see-through somewhere";
    }
  }
}

TEST_F(ArtCatalogue, EachClassShowsItsRoomDifferently) {
  // A class that got the room of the class below would never look like a step up.
  for (const RoomTuning& room : *rooms_) {
    std::vector<std::string> classes = room.BackGroundSpriteNames();
    classes.pop_back();  // the Korean first background, checked below
    for (size_t i = 1; i < classes.size(); ++i) {
      const SpriteImage* below = Find(classes[i - 1]);
      const SpriteImage* here = Find(classes[i]);
      ASSERT_NE(below, nullptr);
      ASSERT_NE(here, nullptr);
      EXPECT_NE(here->rgba, below->rgba) << classes[i] << " is the same picture as " << classes[i - 1];
    }
  }
}

TEST_F(ArtCatalogue, KoreanBackgroundIsTheFirstWithASmallTouch) {
  for (const RoomTuning& room : *rooms_) {
    const SpriteImage* first = Find(room._Str_BackGroundPath + "0");
    const SpriteImage* korean = Find(room._Str_BackGroundPath + "0_KR");
    ASSERT_NE(first, nullptr) << room.FileLabel();
    ASSERT_NE(korean, nullptr) << room.FileLabel();
    ASSERT_EQ(korean->rgba.size(), first->rgba.size()) << room.FileLabel();
    const double same = SameShare(*first, *korean);
    EXPECT_LT(same, 1.0) << room.FileLabel() << ": the Korean background shows nothing of its own";
    EXPECT_GT(same, 0.9) << room.FileLabel() << ": the Korean background is not the same room";
  }
}

TEST_F(ArtCatalogue, SecondaryPartsLineUpWithTheirItems) {
  // A _Sub part is drawn at its item's place over the item, so both must share size and pivot.
  size_t subs = 0;
  for (const ItemInfo& item : records_->_Arr_ItemInfo) {
    if (item._Sprite_SubItem.empty()) continue;
    ++subs;
    const SpriteImage* main = Find(item._Sprite_Item);
    const SpriteImage* sub = Find(item._Sprite_SubItem);
    ASSERT_NE(main, nullptr) << item._Sprite_Item;
    ASSERT_NE(sub, nullptr) << item._Sprite_SubItem;
    EXPECT_EQ(sub->width, main->width) << item._Sprite_SubItem;
    EXPECT_EQ(sub->height, main->height) << item._Sprite_SubItem;
    EXPECT_EQ(sub->pivot, main->pivot) << item._Sprite_SubItem;
    EXPECT_EQ(sub->pixelsPerUnit, main->pixelsPerUnit) << item._Sprite_SubItem;
    EXPECT_NE(sub->rgba, main->rgba) << item._Sprite_SubItem << " only repeats its item";
  }
  EXPECT_GT(subs, 0u);
}

TEST_F(ArtCatalogue, OutfitsFitOverThePlayer) {
  // The outfits are the items shown by a room's "Spoon" object: the avatar wears them.
  const SpriteImage* body = Find("Sprite/Player/Body_0");
  ASSERT_NE(body, nullptr);
  std::vector<std::set<int>> outfitObjects(kRooms);
  for (int room = 0; room < kRooms; ++room) {
    const auto& objects = (*rooms_)[static_cast<size_t>(room)].items._Arr_Items;
    for (size_t i = 0; i < objects.size(); ++i)
      if (objects[i].tag == "Spoon") outfitObjects[static_cast<size_t>(room)].insert(static_cast<int>(i));
  }
  size_t outfits = 0;
  for (const ItemInfo& item : records_->_Arr_ItemInfo) {
    if (!outfitObjects.at(static_cast<size_t>(item.GetRoomNum())).count(item._Int_ObjectIndex)) continue;
    ++outfits;
    const SpriteImage* outfit = Find(item._Sprite_Item);
    ASSERT_NE(outfit, nullptr) << item._Sprite_Item;
    EXPECT_EQ(outfit->width, body->width) << item._Sprite_Item;
    EXPECT_EQ(outfit->height, body->height) << item._Sprite_Item;
    EXPECT_EQ(outfit->pivot, body->pivot) << item._Sprite_Item;
    EXPECT_EQ(outfit->pixelsPerUnit, body->pixelsPerUnit) << item._Sprite_Item;
  }
  // The first outfit and a suit for every class from bronze up.
  EXPECT_GE(outfits, static_cast<size_t>(GameRecords::kSpoonIndexCount));
}

TEST_F(ArtCatalogue, FriendsShareAFrameAndEachTypeItsColour) {
  const SpriteImage* first = Find(records_->_Arr_FriendInfo.at(0)._Srite_Basic);
  ASSERT_NE(first, nullptr);
  std::set<std::string> names;
  std::map<int, std::set<uint32_t>> bodyColours;  // by type
  for (const FriendInfo& f : records_->_Arr_FriendInfo) {
    const SpriteImage* img = Find(f._Srite_Basic);
    ASSERT_NE(img, nullptr) << f._Srite_Basic;
    names.insert(f._Srite_Basic);
    // A friend is swapped for the next class in place.
    EXPECT_EQ(img->width, first->width) << f._Srite_Basic;
    EXPECT_EQ(img->height, first->height) << f._Srite_Basic;
    EXPECT_EQ(img->pivot, first->pivot) << f._Srite_Basic;
    // The upper left of the body, clear of the face, the hats and the things they hold.
    bodyColours[f._Int_Type].insert(ColourAt(*img, img->width * 70 / 256, img->height * 110 / 256));
  }
  EXPECT_EQ(names.size(), records_->_Arr_FriendInfo.size()) << "two friends share a sprite";
  std::set<uint32_t> all;
  for (const auto& [type, colours] : bodyColours) {
    EXPECT_EQ(colours.size(), 1u) << "friends of type " << type << " change colour from class to class";
    all.insert(colours.begin(), colours.end());
  }
  EXPECT_EQ(all.size(), bodyColours.size()) << "two friend types share a colour";
  for (const std::string& a : names) {
    for (const std::string& b : names) {
      if (a < b) {
        EXPECT_NE(Find(a)->rgba, Find(b)->rgba) << a << " and " << b << " are the same picture";
      }
    }
  }
}

}  // namespace
