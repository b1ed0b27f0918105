#pragma once

namespace engine {
class World;
}

namespace flow {

// Sets the audio buses from the player's stored volumes ("SoundVolume" for effects, "MusicVolume" for
// music, 0..100, 100 when never set). The run calls it once at start; a settings screen calls it again
// after storing new values.
void applySoundVolumes(engine::World& world);

}  // namespace flow
