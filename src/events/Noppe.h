#pragma once

#include "platform/physics/CollisionHandler.h"
#include "platform/runtime/Component.h"

class AudioSource;

// A peg on the wheel's rim: it clicks when something runs into it, unless its click still sounds.
class Noppe : public Component, public CollisionHandler {
public:
  void Awake() override;
  void OnCollisionEnter2D(const Collision2D& collision) override;

private:
  AudioSource* audioSource = nullptr;
};
