#pragma once

class Room;

// Builds the server-time manager, asking the endpoint on the host of the build settings, and
// the countdown object that starts the fetch.
class ServerTimeBuilder {
public:
  static void Build(Room& room);
};
