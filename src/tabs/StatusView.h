#pragma once

#include "platform/runtime/Component.h"

class GameManager;
class GameObject;
class Text;

// The stats panel: the player's Int, Luk, Mood, Pop and Will, with a note on what each does
// while the panel is held open.
class StatusView : public Component {
public:
  // --- authored ---
  GameManager* _GameManager = nullptr;
  Text* _Text_Luk = nullptr;
  Text* _Text_Int = nullptr;
  Text* _Text_Will = nullptr;
  Text* _Text_Mood = nullptr;
  Text* _Text_Pop = nullptr;
  GameObject* _DetailView = nullptr;
  Text* _Text_LukDetail = nullptr;
  Text* _Text_IntDetail = nullptr;
  Text* _Text_WilltDetail = nullptr;
  Text* _Text_MoodDetail = nullptr;
  Text* _Text_PopDetail = nullptr;

  // The notes in the current language and the five values of the game manager.
  void InitStatusView();
  void SetText_Luk(int value);
  void SetText_Int(int value);
  void SetText_Will(int value);
  void SetText_Mood(int value);
  void SetText_Pop(int value);
  void OnPointerDown_StatusDetail();
  void OnPointerUp_StatusDetail();
  // A tap on the panel: our controls report a whole tap, not the press and the release apart,
  // so one tap opens the notes and the next closes them.
  void OnClicked_Status();
};
