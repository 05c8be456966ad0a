/*
 * Walks the objects of a built room and reports the first needed reference that was left unset, as
 * one line of text. FirstMissing offers each component to RequireIf once per listed type, and a
 * match runs the Require overload that names the fields of that type. The overloads write into one
 * shared Missing, which keeps the first finding and ignores later ones. Check turns a finding into
 * an exception, so a badly wired room fails while it is built and not at some later use. A
 * component of an unlisted type passes unexamined, so a new type needs both an overload and a row
 * in FirstMissing.
 */
#include "rooms/RequiredReferences.h"

#include <stdexcept>
#include <vector>

#include "core/GameManager.h"
#include "core/GameRecords.h"
#include "core/Lottery.h"
#include "core/MoneyControl.h"
#include "events/PanelRoulette.h"
#include "events/Roulette.h"
#include "events/TaskControl.h"
#include "events/TaskView.h"
#include "events/TutorialView.h"
#include "events/FreeCoinBtn.h"
#include "events/PopUpView.h"
#include "events/ShopControl.h"
#include "events/LuckyCat.h"
#include "events/PopUpView_LuckyCat.h"
#include "platform/runtime/Room.h"
#include "presentation/FlowTextView.h"
#include "presentation/LanguageLabel.h"
#include "presentation/LanguageUI.h"
#include "presentation/NoticeView.h"
#include "presentation/NoticeView_Reward.h"
#include "presentation/NoticeView_YorN.h"
#include "presentation/PopControl.h"
#include "presentation/TextSetting.h"
#include "presentation/ToastControl.h"
#include "scratch/BuffManager.h"
#include "scratch/CoinAnimation.h"
#include "scratch/Comment_Player.h"
#include "scratch/FeverGauge.h"
#include "scratch/Girl.h"
#include "scratch/MPSMeter.h"
#include "scratch/Player.h"
#include "scratch/PrizeEffect.h"
#include "scratch/ScratchMotion.h"
#include "scratch/SoundControl.h"
#include "scratch/Stamp.h"
#include "tabs/Cell_Friend.h"
#include "tabs/Cell_Item.h"
#include "tabs/Cell_Lottery.h"
#include "tabs/Cell_PartTime.h"
#include "tabs/Cell_Space.h"
#include "tabs/Friend.h"
#include "tabs/GetFriendView.h"
#include "tabs/GetItemView.h"
#include "tabs/ItemInfo.h"
#include "tabs/PopUpView_BuyItem.h"
#include "tabs/ItemSection.h"
#include "tabs/Tap.h"
#include "tabs/TapView.h"
#include "tabs/Tap_Item.h"

namespace {

// Notes the first reference that is not set, named after the object that holds it: its name
// when that finds it in the room, else its whole path, so the name always works as a path.
class Missing {
public:
  // Holds the room by reference, so it must not outlive it. FirstMissing keeps it as a local for
  // the length of one walk.
  explicit Missing(const Room& room) : room_(room) {}

  // Takes a plain const void pointer, so one function serves every kind of reference. The
  // overloads below also pass nullptr on purpose, to report a list that is empty or too short; the
  // message then still reads "is not set".
  void Need(const Component& owner, const char* field, const void* ref) {
    if (!ref) Note(owner, field, " is not set");
  }
  template <class T>
  void NeedEach(const Component& owner, const char* field, const std::vector<T*>& refs, size_t count) {
    // The length has to match exactly, so a surplus is reported as well as a shortage. A list of 3
    // where 4 are due gives "holds 3, not 4", and its elements are then not looked at.
    if (refs.size() != count) {
      Note(owner, field, " holds " + std::to_string(refs.size()) + ", not " + std::to_string(count));
      return;
    }
    // Each null is offered with its index, as in _Arr_Friends[2]. The loop needs no early exit,
    // because Note drops everything after the first finding.
    for (size_t i = 0; i < refs.size(); ++i)
      if (!refs[i]) Note(owner, std::string(field) + "[" + std::to_string(i) + "]", " is not set");
  }
  template <class T>
  void NeedEach(const Component& owner, const char* field, const std::vector<T*>& refs) {
    // Measures the list against its own length, so the count always agrees and only null elements
    // are reported. An empty list passes; callers that need at least one element test for that
    // themselves.
    NeedEach(owner, field, refs, refs.size());
  }
  // An empty line doubles as the "nothing found" state. That works because Note always writes text
  // that begins with "room".
  bool Found() const { return !line_.empty(); }
  const std::string& Line() const { return line_; }

private:
  void Note(const Component& owner, const std::string& field, const std::string& what) {
    // The first finding wins, so the order of the Need calls decides which of several gaps in one
    // component is reported.
    if (Found()) return;
    // Gives, for example, "room 1: ShopControl._NoticeView is not set".
    line_ = "room " + std::to_string(room_.Index()) + ": " + NameOf(owner.GetGameObject()) + "." + field + what;
  }
  std::string NameOf(const GameObject& o) const {
    // Compares addresses, not just names: the short name is used only if looking it up leads back
    // to this very object.
    if (room_.Find(o.Name()) == &o) return o.Name();
    std::string path = o.Name();
    // Puts each parent in front until the root is reached. The shop and the lucky cat's pop-up
    // both have a Card with a Ribbon; the one that a lookup by name does not return is reported by
    // a path ending in, say, panel_Shop/Card/Ribbon.
    for (const GameObject* p = o.Parent(); p; p = p->Parent()) path = p->Name() + "/" + path;
    return path;
  }

  // Used for the room's number and for the name lookup in NameOf.
  const Room& room_;
  std::string line_;
};

// These references are set by many different builders, so this list can only hold once all of them
// have run. It is the reason the check comes at the very end of the room's construction.
void Require(Missing& m, const GameManager& c) {
  m.Need(c, "_Image_Cover", c._Image_Cover);
  m.Need(c, "_LanguageControl", c._LanguageControl);
  m.Need(c, "_MoneyControl", c._MoneyControl);
  m.Need(c, "_Clock", c._Clock);
  m.Need(c, "_SoundControl", c._SoundControl);
  m.Need(c, "_PopUpView", c._PopUpView);
  m.Need(c, "_Lottery", c._Lottery);
  m.Need(c, "_FeverGauge", c._FeverGauge);
  m.Need(c, "_TapView", c._TapView);
  m.Need(c, "_MPSMeter", c._MPSMeter);
  m.Need(c, "_ScratchMotion", c._ScratchMotion);
  m.Need(c, "_Player", c._Player);
  m.Need(c, "_CoinAnimation", c._CoinAnimation);
  m.Need(c, "_TaskControl", c._TaskControl);
  m.Need(c, "_TutorialView", c._TutorialView);
  m.Need(c, "_BufManager", c._BufManager);
  m.Need(c, "_RotatingPlateView", c._RotatingPlateView);
  // FriendsBuilder adds one actor for each of Cell_Friend::kTypeCount. Comparing with the records'
  // own constant catches the two numbers drifting apart.
  m.NeedEach(c, "_Arr_Friends", c._Arr_Friends, GameRecords::kFriendTypeCount);
}

// FriendsBuilder sets all of these fields in its loop, so a gap reported here points to that loop.
void Require(Missing& m, const Friend& c) {
  m.Need(c, "_GameManager", c._GameManager);
  m.Need(c, "_Tr_Friend", c._Tr_Friend);
  m.Need(c, "_SpriteRenderer", c._SpriteRenderer);
  m.Need(c, "_Gobj_Fever", c._Gobj_Fever);
  m.Need(c, "_Text_Income", c._Text_Income);
  m.Need(c, "_Rtr_Income", c._Rtr_Income);
  m.Need(c, "_Animator", c._Animator);
  m.Need(c, "_Animator_Walk", c._Animator_Walk);
}

void Require(Missing& m, const Cell_Friend& c) {
  m.Need(c, "_GameManager", c._GameManager);
  m.Need(c, "_GetFriendView", c._GetFriendView);
  m.Need(c, "_Tap", c._Tap);
  m.Need(c, "_Text_Cost", c._Text_Cost);
  m.Need(c, "_Btn_Buy", c._Btn_Buy);
  m.Need(c, "_Image_BtnBuy", c._Image_BtnBuy);
  m.Need(c, "_Btn_Upgrade", c._Btn_Upgrade);
  m.Need(c, "_Image_BtnUpgrade", c._Image_BtnUpgrade);
  m.Need(c, "_Btn_ClassUp", c._Btn_ClassUp);
  m.Need(c, "_Image_BtnClassUp", c._Image_BtnClassUp);
  m.Need(c, "_Text_Name", c._Text_Name);
  m.Need(c, "_Text_Income", c._Text_Income);
  m.Need(c, "_Text_Level", c._Text_Level);
  m.Need(c, "_Text_IncMPS", c._Text_IncMPS);
  m.Need(c, "_Imgae_BG", c._Imgae_BG);
  m.Need(c, "_image_Icon", c._image_Icon);
  // The number of stars is left open; only a null among them is reported.
  m.NeedEach(c, "_Arr_StarImage", c._Arr_StarImage);
  // Every row names its type's records, and every class has a record.
  if (c._Arr_FriendInfo.empty()) m.Need(c, "_Arr_FriendInfo", nullptr);
  // The line before catches the empty list, because this form of NeedEach would accept it.
  m.NeedEach(c, "_Arr_FriendInfo", c._Arr_FriendInfo);
}

// The strings repeat the members' exact spelling, here _GameManger, so that a message can be
// searched for in the code. Keep them in step when a member is renamed. The frame sprites are
// checked by number only, and a longer list passes.
void Require(Missing& m, const Cell_PartTime& c) {
  m.Need(c, "_Tap", c._Tap);
  m.Need(c, "_GameManger", c._GameManger);
  m.Need(c, "_Btn_Reward", c._Btn_Reward);
  m.Need(c, "_Btn_Upgrade", c._Btn_Upgrade);
  m.Need(c, "_Btn_ImdComp", c._Btn_ImdComp);
  m.Need(c, "_Rtr_ProgressBar", c._Rtr_ProgressBar);
  m.Need(c, "_Text_Level", c._Text_Level);
  m.Need(c, "_Text_RemainTime", c._Text_RemainTime);
  m.Need(c, "_Text_Name", c._Text_Name);
  m.Need(c, "_Text_Reward", c._Text_Reward);
  m.Need(c, "_Text_Cost", c._Text_Cost);
  m.Need(c, "_Text_GemCost", c._Text_GemCost);
  m.Need(c, "_Text_DecTime", c._Text_DecTime);
  m.Need(c, "_Image_Frame", c._Image_Frame);
  m.Need(c, "_Image_Icon", c._Image_Icon);
  m.Need(c, "_Image_Cover", c._Image_Cover);
  // A frame for every class tier a job can ask for.
  if (c._Arr_FrameSprite.size() < static_cast<size_t>(GameRecords::kSpoonIndexCount)) m.Need(c, "_Arr_FrameSprite", nullptr);
}

void Require(Missing& m, const Cell_Item& c) {
  m.Need(c, "_GameManager", c._GameManager);
  m.Need(c, "_GetItemView", c._GetItemView);
  m.Need(c, "_Text_Name", c._Text_Name);
  m.Need(c, "_Btn_Buy", c._Btn_Buy);
  m.Need(c, "_Text_Cost", c._Text_Cost);
  m.Need(c, "_Text_Requirement", c._Text_Requirement);
  m.Need(c, "_Image_BG", c._Image_BG);
  m.Need(c, "_Image_IconBack", c._Image_IconBack);
  m.Need(c, "_Image_Item", c._Image_Item);
  m.Need(c, "_Gobj_Cover", c._Gobj_Cover);
  m.Need(c, "_PopUpView", c._PopUpView);
  // Buyable, owned and locked, and a tile for every class tier an item can ask for.
  if (c._Arr_BGSprite.size() < 3) m.Need(c, "_Arr_BGSprite", nullptr);
  // Checks the data against the pictures: each item's spoon index has to be a valid position in
  // _Arr_IconBackSprite. With 5 tiles, 0 to 4 pass, while 5 and -1 are reported. Without a game
  // manager there are no items to read, and that gap has already been noted above.
  if (c._GameManager)
    for (const ItemInfo& item : c._GameManager->_Arr_ItemInfo)
      if (item._Int_RequireSpoonIndex < 0 || static_cast<size_t>(item._Int_RequireSpoonIndex) >= c._Arr_IconBackSprite.size()) {
        m.Need(c, "_Arr_IconBackSprite", nullptr);
        // One bad item is enough, since the message names the list and not the item.
        break;
      }
}

void Require(Missing& m, const PopUpView_BuyItem& c) {
  m.Need(c, "_GameManager", c._GameManager);
  m.Need(c, "_Text_Title", c._Text_Title);
  m.Need(c, "_Text_CostMoney", c._Text_CostMoney);
  m.Need(c, "_Text_CostCrystal", c._Text_CostCrystal);
  m.Need(c, "_Text_Discription", c._Text_Discription);
  m.Need(c, "_Image_ItemIcon", c._Image_ItemIcon);
  m.Need(c, "_Btn_BuyMoney", c._Btn_BuyMoney);
  m.Need(c, "_Btn_BuyGem", c._Btn_BuyGem);
  // One stat row for each stat, each with its icon, label, sprite and colour.
  const size_t stats = PopUpView_BuyItem::kStatCount;
  // The three lists of objects need exactly one element per stat and no nulls. The sprite and
  // colour lists that follow only have to be long enough, so extra values there do no harm.
  m.NeedEach(c, "_Arr_StatsPanel", c._Arr_StatsPanel, stats);
  m.NeedEach(c, "_Arr_StatsImage", c._Arr_StatsImage, stats);
  m.NeedEach(c, "_Arr_StatsText", c._Arr_StatsText, stats);
  if (c._Arr_StatsSprite.size() < stats) m.Need(c, "_Arr_StatsSprite", nullptr);
  if (c._Arr_StatsColor.size() < stats) m.Need(c, "_Arr_StatsColor", nullptr);
}

void Require(Missing& m, const MoneyControl& c) {
  m.Need(c, "T_Gem", c.T_Gem);
  m.Need(c, "T_Money", c.T_Money);
  m.Need(c, "T_Money_Short", c.T_Money_Short);
}

void Require(Missing& m, const Lottery& c) {
  m.Need(c, "_GameManager", c._GameManager);
  // Any number of prize effects is accepted, even zero, as long as none is null. The slot images
  // below are stricter and must number exactly kSlots.
  m.NeedEach(c, "_Arr_PrizeEffect", c._Arr_PrizeEffect);
  m.Need(c, "_ScratchMotion", c._ScratchMotion);
  m.Need(c, "_Image_Frame", c._Image_Frame);
  m.NeedEach(c, "_Arr_ImageSlot", c._Arr_ImageSlot, Lottery::kSlots);
  m.Need(c, "_Text_PrizeList", c._Text_PrizeList);
  m.Need(c, "_Text_FirstPrize", c._Text_FirstPrize);
  m.Need(c, "_Stamp", c._Stamp);
  m.Need(c, "_Golden", c._Golden);
}

void Require(Missing& m, const ScratchMotion& c) {
  m.Need(c, "_Image_ScratchBack", c._Image_ScratchBack);
  m.Need(c, "_Image_ScratchPiece", c._Image_ScratchPiece);
  m.Need(c, "_Image_ScratchMotion", c._Image_ScratchMotion);
  m.Need(c, "_Image_ScratchCat", c._Image_ScratchCat);
}

void Require(Missing& m, const Stamp& c) {
  m.Need(c, "_Animator", c._Animator);
  m.Need(c, "_Image_Stamp", c._Image_Stamp);
}

void Require(Missing& m, const PrizeEffect& c) {
  m.Need(c, "_GameManager", c._GameManager);
  m.Need(c, "_Text_PrizeText", c._Text_PrizeText);
  m.Need(c, "_Animator", c._Animator);
  m.Need(c, "_Animator_1stPrize", c._Animator_1stPrize);
  m.Need(c, "_Stamp", c._Stamp);
}

void Require(Missing& m, const SoundControl& c) {
  m.Need(c, "_BGM", c._BGM);
  m.Need(c, "_SFX", c._SFX);
  // Pairs each source with its field name, so one loop can check them all. A new source needs only
  // a new pair here, and the order of the pairs decides which gap is named first.
  const struct {
    const char* field;
    const AudioSource* source;
  } sources[] = {{"_Ads_BGM", c._Ads_BGM},           {"_Ads_BGMFEVER", c._Ads_BGMFEVER},
                 {"_Ads_Scratch", c._Ads_Scratch},   {"_Ads_FirstPrize", c._Ads_FirstPrize},
                 {"_Ads_CatSFX", c._Ads_CatSFX},     {"_Ads_Stamp", c._Ads_Stamp},
                 {"_Ads_CoinGet", c._Ads_CoinGet},   {"_Ads_CoinAppear", c._Ads_CoinAppear},
                 {"_Ads_Gem", c._Ads_Gem},           {"_Ads_ButtonSFX", c._Ads_ButtonSFX},
                 {"_Ads_Success", c._Ads_Success},   {"_Ads_Spin", c._Ads_Spin},
                 {"_Ads_Rabbit", c._Ads_Rabbit}};
  for (const auto& s : sources) m.Need(c, s.field, s.source);
}

void Require(Missing& m, const CoinAnimation& c) {
  m.Need(c, "_GameManager", c._GameManager);
  m.Need(c, "_Rtr_MoneyBag", c._Rtr_MoneyBag);
  m.Need(c, "_Rtr_GemBag", c._Rtr_GemBag);
}

void Require(Missing& m, const MPSMeter& c) {
  m.Need(c, "_GameManager", c._GameManager);
  m.Need(c, "_Text_CurrentMPS", c._Text_CurrentMPS);
  m.Need(c, "_Text_TAX", c._Text_TAX);
}

void Require(Missing& m, const FeverGauge& c) {
  m.Need(c, "_GameManager", c._GameManager);
  m.Need(c, "_Rtr_Bar", c._Rtr_Bar);
  m.Need(c, "_Image_Bar", c._Image_Bar);
}

void Require(Missing& m, const Player& c) {
  m.Need(c, "_SoundControl", c._SoundControl);
  m.Need(c, "_FeverGauge", c._FeverGauge);
  m.Need(c, "_PlayerSprite", c._PlayerSprite);
  m.Need(c, "_FeverSprite", c._FeverSprite);
  m.Need(c, "_Rigidbody", c._Rigidbody);
  m.Need(c, "_Animator", c._Animator);
}

void Require(Missing& m, const TapView& c) {
  m.Need(c, "_GameManager", c._GameManager);
  m.Need(c, "_Rtr_TapView", c._Rtr_TapView);
  m.Need(c, "_Rtr_Target", c._Rtr_Target);
  m.Need(c, "_Image_Back", c._Image_Back);
  // The five lists checked with this count run parallel, one element per tab, so a tab's index has
  // to be valid in each of them.
  const size_t tabs = TapView::kTapCount;
  m.NeedEach(c, "_Arr_TapButton", c._Arr_TapButton, tabs);
  m.NeedEach(c, "_Arr_TapTitle", c._Arr_TapTitle, tabs);
  m.Need(c, "_Text_PartTimeCount", c._Text_PartTimeCount);
  m.NeedEach(c, "_Arr_TapButtonAlert", c._Arr_TapButtonAlert, tabs);
  m.Need(c, "_Button_TapClose", c._Button_TapClose);
  m.NeedEach(c, "_Arr_Tap", c._Arr_Tap, tabs);
  m.NeedEach(c, "_Arr_TapFace", c._Arr_TapFace, tabs);
}

// Also runs for classes derived from Tap, because RequireIf matches them too. That is why Tap_Item
// has no row of its own in FirstMissing.
void Require(Missing& m, const Tap& c) {
  m.Need(c, "_ScrollView", c._ScrollView);
  m.NeedEach(c, "_Arr_Cell", c._Arr_Cell);
  // The item tab has one reference more than the others. For any other tab the cast gives null and
  // the extra check is skipped.
  if (const auto* items = dynamic_cast<const Tap_Item*>(&c)) m.Need(c, "_MoonSection", items->_MoonSection);
}

void Require(Missing& m, const Cell_Lottery& c) {
  m.Need(c, "_Tap", c._Tap);
  m.Need(c, "_Text_Level", c._Text_Level);
  m.Need(c, "_Text_Name", c._Text_Name);
  m.Need(c, "_Text_Cost", c._Text_Cost);
  m.Need(c, "_Text_1stPrize", c._Text_1stPrize);
  m.Need(c, "_Text_MPSInc", c._Text_MPSInc);
  m.Need(c, "_Btn_Upgrade", c._Btn_Upgrade);
  m.Need(c, "_Image_Frame", c._Image_Frame);
  m.Need(c, "_Image_Icon", c._Image_Icon);
  m.Need(c, "_Gmobj_Cover", c._Gmobj_Cover);
  m.Need(c, "_GamaManager", c._GamaManager);
}

void Require(Missing& m, const ItemSection& c) {
  m.Need(c, "_Rtr", c._Rtr);
  m.Need(c, "_GameManager", c._GameManager);
  m.Need(c, "_Image_LotteryMax", c._Image_LotteryMax);
  m.Need(c, "_Image_FriendMax", c._Image_FriendMax);
  m.Need(c, "_Image_ItemMax", c._Image_ItemMax);
}

void Require(Missing& m, const NoticeView& c) {
  m.Need(c, "_LanguageControl", c._LanguageControl);
  m.Need(c, "_SoundControl", c._SoundControl);
  m.Need(c, "_Text_Title", c._Text_Title);
  m.Need(c, "_Text_Description", c._Text_Description);
  // Same pattern as in Tap: the reward notice passes through this overload as a NoticeView and has
  // its icon checked in addition.
  if (const auto* reward = dynamic_cast<const NoticeView_Reward*>(&c)) m.Need(c, "_Image_Icon", reward->_Image_Icon);
}

void Require(Missing& m, const NoticeView_YorN& c) {
  m.Need(c, "_GameManager", c._GameManager);
  // This one is filled in by GemShopBuilder and not where the notice itself is made. A room with
  // the confirmation but no shop is therefore reported here.
  m.Need(c, "_ShopControl", c._ShopControl);
  m.Need(c, "_Text_Title", c._Text_Title);
  m.Need(c, "_Text_Desc", c._Text_Desc);
}

void Require(Missing& m, const PopControl& c) {
  m.Need(c, "anim", c.anim);
  m.Need(c, "img_Background", c.img_Background);
  m.Need(c, "text_Title", c.text_Title);
  m.Need(c, "text_Desc", c.text_Desc);
  m.Need(c, "button_OK", c.button_OK);
  m.Need(c, "button_AD", c.button_AD);
  m.Need(c, "button_CANCEL", c.button_CANCEL);
  m.Need(c, "button_NEVER", c.button_NEVER);
}

void Require(Missing& m, const Roulette& c) {
  m.Need(c, "Button_Core", c.Button_Core);
  m.Need(c, "text_Core", c.text_Core);
  m.Need(c, "Button_AD", c.Button_AD);
  m.Need(c, "text_ADTimer", c.text_ADTimer);
  m.Need(c, "stopper", c.stopper);
}

void Require(Missing& m, const PanelRoulette& c) {
  m.Need(c, "_Roulette", c._Roulette);
  m.Need(c, "img_Wheel", c.img_Wheel);
  m.Need(c, "img_Flapper", c.img_Flapper);
  m.Need(c, "flapper", c.flapper);
}

void Require(Missing& m, const ToastControl& c) {
  m.Need(c, "anim", c.anim);
  m.Need(c, "img_icon", c.img_icon);
  m.Need(c, "text_Title", c.text_Title);
  m.Need(c, "text_Desc", c.text_Desc);
}

void Require(Missing& m, const LanguageUI& c) {
  m.Need(c, "panel_LanguageUI", c.panel_LanguageUI);
  m.Need(c, "LC", c.LC);
  m.Need(c, "img_Language", c.img_Language);
  // The buttons are checked for nulls only; their number is not compared with the number of
  // languages.
  m.NeedEach(c, "Button_List", c.Button_List);
}

void Require(Missing& m, const TaskControl& c) {
  m.Need(c, "_GameManager", c._GameManager);
  m.Need(c, "_TaskView", c._TaskView);
  m.Need(c, "_Rtr_CoinPos", c._Rtr_CoinPos);
}

void Require(Missing& m, const TaskView& c) {
  m.Need(c, "_GameManager", c._GameManager);
  // The task control and its view point at each other, and each direction is checked in its own
  // overload.
  m.Need(c, "_TaskControl", c._TaskControl);
  m.Need(c, "_Text_Title", c._Text_Title);
  m.Need(c, "_Text_Count", c._Text_Count);
  m.Need(c, "_Text_Reward", c._Text_Reward);
  m.Need(c, "_Image_RewardIcon", c._Image_RewardIcon);
  m.Need(c, "_Btn_Reward", c._Btn_Reward);
  m.Need(c, "_Animator", c._Animator);
}

void Require(Missing& m, const TutorialView& c) {
  m.Need(c, "_LanguageControl", c._LanguageControl);
  m.Need(c, "_Text_Tutorial", c._Text_Tutorial);
  m.Need(c, "_Animator", c._Animator);
  m.Need(c, "_Btn_Next", c._Btn_Next);
}

void Require(Missing& m, const TextSetting& c) {
  m.Need(c, "LC", c.LC);
  m.Need(c, "T0", c.T0);
  m.Need(c, "T1", c.T1);
  m.Need(c, "T2", c.T2);
}

void Require(Missing& m, const PopUpView& c) {
  m.Need(c, "_GameManager", c._GameManager);
  m.Need(c, "_NoticeView_YorN", c._NoticeView_YorN);
  m.Need(c, "_Cover", c._Cover);
  m.Need(c, "_ADControl", c._ADControl);
  m.Need(c, "_Clock", c._Clock);
  m.Need(c, "_Image_Frame", c._Image_Frame);
  // Exactly two frames are expected, so a third one fails the check just as a missing one does.
  if (c._Arr_FrameSprite.size() != 2) m.Need(c, "_Arr_FrameSprite", nullptr);
  m.Need(c, "_Btn_FreeCoin", c._Btn_FreeCoin);
  m.Need(c, "_Btn_WatchAD", c._Btn_WatchAD);
  m.Need(c, "_Text_ADReward", c._Text_ADReward);
  m.Need(c, "_Text_ADRemainTime", c._Text_ADRemainTime);
  m.Need(c, "_Btn_Review", c._Btn_Review);
  m.Need(c, "_Text_ReviewReward", c._Text_ReviewReward);
  m.Need(c, "_Btn_Noti", c._Btn_Noti);
  m.Need(c, "_Btn_BGM", c._Btn_BGM);
  m.Need(c, "_Btn_SFX", c._Btn_SFX);
  m.Need(c, "_Btn_MoreGames", c._Btn_MoreGames);
  m.Need(c, "_Btn_Rank", c._Btn_Rank);
  m.Need(c, "_Btn_Credit", c._Btn_Credit);
  m.Need(c, "_Btn_Reset", c._Btn_Reset);
  m.Need(c, "_Image_Noti_ON", c._Image_Noti_ON);
  m.Need(c, "_Image_BGM_ON", c._Image_BGM_ON);
  m.Need(c, "_Image_SFX_ON", c._Image_SFX_ON);
  m.Need(c, "_Btn_CloudSave", c._Btn_CloudSave);
  m.Need(c, "_Btn_CloudLoad", c._Btn_CloudLoad);
  m.Need(c, "CreditView", c.CreditView);
  m.Need(c, "_NoticeView", c._NoticeView);
  m.Need(c, "_NoticeViewReward", c._NoticeViewReward);
  // Both lists of extras may be empty, but an element that is present must be set.
  m.NeedEach(c, "_Arr_FreeCoinExtra", c._Arr_FreeCoinExtra);
  m.NeedEach(c, "_Arr_SettingExtra", c._Arr_SettingExtra);
}

void Require(Missing& m, const FreeCoinBtn& c) {
  m.Need(c, "_Clock", c._Clock);
  m.Need(c, "_Animator", c._Animator);
}

void Require(Missing& m, const ShopControl& c) {
  m.Need(c, "_GameManager", c._GameManager);
  m.Need(c, "panel_Shop", c.panel_Shop);
  m.Need(c, "_NoticeView_YorN", c._NoticeView_YorN);
  m.Need(c, "_NoticeView", c._NoticeView);
  // The expected lengths come from the shop's own rate and cost lists, while GemShopBuilder adds
  // labels by kGoldBags and kEntries. If the numbers of rates or prices and these constants stop
  // agreeing, the message shows both counts.
  m.NeedEach(c, "_Arr_Text_MPS", c._Arr_Text_MPS, c._Arr_MPSRate.size());
  m.NeedEach(c, "_Arr_Text_Cost", c._Arr_Text_Cost, c._Arr_Cost.size());
}

void Require(Missing& m, const FlowTextView& c) {
  m.Need(c, "_Rtr_Frame", c._Rtr_Frame);
  m.Need(c, "_Text_FlowText_0", c._Text_FlowText_0);
  m.Need(c, "_Text_FlowText_1", c._Text_FlowText_1);
}

void Require(Missing& m, const LanguageLabel& c) {
  m.Need(c, "_LanguageControl", c._LanguageControl);
  m.Need(c, "_Text_Label", c._Text_Label);
}

void Require(Missing& m, const Cell_Space& c) {
  m.Need(c, "_GameManager", c._GameManager);
  m.Need(c, "_Btn_Move", c._Btn_Move);
  m.Need(c, "_Gobj_Lock", c._Gobj_Lock);
  m.Need(c, "_Gobj_Cover", c._Gobj_Cover);
}

void Require(Missing& m, const GetItemView& c) {
  m.Need(c, "_GameManager", c._GameManager);
  m.Need(c, "_Image_Panel", c._Image_Panel);
  m.Need(c, "_Image_Frame", c._Image_Frame);
  m.Need(c, "_Text_GetItem", c._Text_GetItem);
  m.Need(c, "_Image_Cover", c._Image_Cover);
  // Picture 0 carries the item; the others fly to the further parts.
  if (c._Arr_ImageItem.empty()) m.Need(c, "_Arr_ImageItem", nullptr);
  // The empty list is reported just before, since this form would let it through. The number of
  // further pictures is left open.
  m.NeedEach(c, "_Arr_ImageItem", c._Arr_ImageItem);
}

void Require(Missing& m, const GetFriendView& c) {
  m.Need(c, "_GameManager", c._GameManager);
  m.Need(c, "_Image_Frame", c._Image_Frame);
  m.Need(c, "_Text_Get", c._Text_Get);
  m.Need(c, "_Image_Friend", c._Image_Friend);
  m.Need(c, "_Image_OldFriend", c._Image_OldFriend);
  m.Need(c, "_Image_Player", c._Image_Player);
}

void Require(Missing& m, const Girl& c) {
  m.Need(c, "_SpriteRenderer", c._SpriteRenderer);
  m.Need(c, "_Rigidbody", c._Rigidbody);
  m.Need(c, "_Animator", c._Animator);
}

void Require(Missing& m, const Comment_Player& c) {
  m.Need(c, "_CommentUI", c._CommentUI);
  m.Need(c, "_GameManager", c._GameManager);
  m.Need(c, "_LanguageControl", c._LanguageControl);
  m.Need(c, "_Tr_Player", c._Tr_Player);
  m.Need(c, "_Rtr_This", c._Rtr_This);
  m.Need(c, "_Text_Comment", c._Text_Comment);
}

// Each buff is shown by an image and a timer text, and both halves of every pair are needed.
void Require(Missing& m, const BuffManager& c) {
  m.Need(c, "_GameManager", c._GameManager);
  m.Need(c, "_Image_AutoScratch", c._Image_AutoScratch);
  m.Need(c, "_Text_TimerAutoScratch", c._Text_TimerAutoScratch);
  m.Need(c, "_Image_CatScratch", c._Image_CatScratch);
  m.Need(c, "_Text_TimerCatScratch", c._Text_TimerCatScratch);
  m.Need(c, "_image_DoubleIncome", c._image_DoubleIncome);
  m.Need(c, "_Text_TimerDoubleIncome", c._Text_TimerDoubleIncome);
}

// LuckyCatBuilder also sets _NoticeView and _Collider, which are not checked here.
void Require(Missing& m, const LuckyCat& c) {
  m.Need(c, "_SoundControl", c._SoundControl);
  m.Need(c, "_Clock", c._Clock);
  m.Need(c, "_Rigidbody", c._Rigidbody);
  m.Need(c, "_Sprite", c._Sprite);
  m.Need(c, "_PopUpView", c._PopUpView);
}

// The dispatcher and the notice are left out, in line with LuckyCatBuilder, which carries on when
// the room has neither.
void Require(Missing& m, const PopUpView_LuckyCat& c) {
  m.Need(c, "_GameManager", c._GameManager);
  m.Need(c, "_Text_Title", c._Text_Title);
  m.Need(c, "_Text_Description", c._Text_Description);
  m.Need(c, "_Text_No", c._Text_No);
  m.Need(c, "_Text_Yes", c._Text_Yes);
}

template <class T>
void RequireIf(Missing& m, const Component& c) {
  // The cast succeeds for T and for classes derived from it, and the static type T then selects
  // the overload. A component that matches several listed types is checked once for each of them.
  if (const auto* t = dynamic_cast<const T*>(&c)) Require(m, *t);
}

}  // namespace

// Returns an empty string when nothing is missing. Calling it changes nothing in the room, so it
// can be used to inspect a room without the exception that Check throws.
std::string RequiredReferences::FirstMissing(const Room& room) {
  Missing m(room);
  room.ForEachObject([&m](const GameObject& o) {
    for (const auto& c : o.Components()) {
      // Leaves only the callback for the current object, not the walk. Later objects are still
      // visited, but each returns here at its first component, so no further checks are run.
      if (m.Found()) return;
      // Every component is tried against all rows, and the ones that do not match cost only a
      // failed cast. Which gap is reported depends first on the order in which the room hands out
      // its objects, then on the order of components on an object.
      RequireIf<GameManager>(m, *c);
      RequireIf<MoneyControl>(m, *c);
      RequireIf<Lottery>(m, *c);
      RequireIf<ScratchMotion>(m, *c);
      RequireIf<Stamp>(m, *c);
      RequireIf<PrizeEffect>(m, *c);
      RequireIf<SoundControl>(m, *c);
      RequireIf<CoinAnimation>(m, *c);
      RequireIf<MPSMeter>(m, *c);
      RequireIf<FeverGauge>(m, *c);
      RequireIf<Player>(m, *c);
      RequireIf<TapView>(m, *c);
      // Covers the item tab as well, through its base class.
      RequireIf<Tap>(m, *c);
      RequireIf<Cell_Lottery>(m, *c);
      RequireIf<Cell_PartTime>(m, *c);
      RequireIf<Friend>(m, *c);
      RequireIf<Cell_Friend>(m, *c);
      RequireIf<Cell_Item>(m, *c);
      RequireIf<Cell_Space>(m, *c);
      RequireIf<GetItemView>(m, *c);
      RequireIf<GetFriendView>(m, *c);
      RequireIf<Girl>(m, *c);
      RequireIf<Comment_Player>(m, *c);
      RequireIf<PopUpView_BuyItem>(m, *c);
      RequireIf<ItemSection>(m, *c);
      // Covers the reward notice as well, through its base class.
      RequireIf<NoticeView>(m, *c);
      RequireIf<NoticeView_YorN>(m, *c);
      RequireIf<PopControl>(m, *c);
      RequireIf<ToastControl>(m, *c);
      RequireIf<Roulette>(m, *c);
      RequireIf<PanelRoulette>(m, *c);
      RequireIf<LanguageUI>(m, *c);
      RequireIf<TextSetting>(m, *c);
      RequireIf<TaskControl>(m, *c);
      RequireIf<TaskView>(m, *c);
      RequireIf<TutorialView>(m, *c);
      RequireIf<PopUpView>(m, *c);
      RequireIf<FreeCoinBtn>(m, *c);
      RequireIf<ShopControl>(m, *c);
      RequireIf<FlowTextView>(m, *c);
      RequireIf<LanguageLabel>(m, *c);
      RequireIf<BuffManager>(m, *c);
      RequireIf<LuckyCat>(m, *c);
      RequireIf<PopUpView_LuckyCat>(m, *c);
    }
  });
  return m.Line();
}

void RequiredReferences::Check(const Room& room) {
  // The exception's text is the finding itself, with room, object and field. Run this after the
  // last builder, because several references are filled in by a builder other than the one that
  // created their owner.
  if (std::string line = FirstMissing(room); !line.empty()) throw std::runtime_error(line);
}
