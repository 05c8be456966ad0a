#pragma once

class AudioClip;

// Where the AudioSystem sends sound: a real device, or nowhere. The system keeps every play
// state itself, so the game behaves the same with either; a back end only makes noise.
class AudioBackend {
public:
  virtual ~AudioBackend() = default;

  // Whether sound reaches a device.
  virtual bool Audible() const = 0;
  // Starts `clip` from `offset` seconds, repeating while `loop`, at `volume` (0..1). Returns
  // the voice, or -1 when nothing sounds (no device, no free channel, nothing left to play).
  virtual int StartVoice(const AudioClip& clip, double offset, bool loop, float volume) = 0;
  // Silences `voice` at once; -1 is ignored.
  virtual void StopVoice(int voice) = 0;
  virtual void SetVoiceVolume(int voice, float volume) = 0;
  // Whether `voice` is still sounding on the device.
  virtual bool VoiceSounding(int voice) const = 0;
  // Holds (or resumes) every voice where it is, as when the application goes to the background.
  virtual void SetPaused(bool paused) = 0;
  // Makes the device's copy of `clip` now instead of at its first play.
  virtual void Prepare(const AudioClip& /*clip*/) {}
};
