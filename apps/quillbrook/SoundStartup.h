#pragma once

namespace qb {

// Puts SoundManager (with the synthesised clips in its slots) and VibrationManager on Systems.
void AddSoundToSystems();

// Sends sound to the device when wanted and one can be opened; otherwise the client
// keeps the recording back-end and plays nothing. Closed again by StopSoundOutput.
void StartSoundOutput(bool wanted);
void StopSoundOutput();

}
