#pragma once

// The prize wheel's values from a room's "Roulette" section.
struct RouletteTuning {
  // Seconds from a spin until its video can open the free spin again.
  double AD_Duration = 3600.0;
  // The wheel's angular drag, 1/s: how soon a spin dies down.
  float _Float_AngularDrag = 0.8f;
  // The wheel's rotational inertia about its hub. The spin's torque is a fixed 10 to 13
  // million, so this sets how fast the wheel starts: inertia 570 000 gives 17 to 23 radians
  // a second, about four turns before it stops.
  float _Float_Inertia = 570000.0f;
};
