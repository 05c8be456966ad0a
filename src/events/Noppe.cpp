/*
 * Plays the component's sound on a collision, after Awake has looked the source up on the same
 * object.
 */
#include "events/Noppe.h"

#include "platform/audio/AudioSource.h"
#include "platform/runtime/GameObject.h"

void Noppe::Awake() { audioSource = GetGameObject().GetComponent<AudioSource>(); }

void Noppe::OnCollisionEnter2D(const Collision2D& /*collision*/) {
  if (audioSource && !audioSource->IsPlaying()) audioSource->Play();
}
