// Full-screen video playback. For now a video that is not there, as the player
// treats a missing file.
#pragma once

class GraphicsSystem;

int PlayVideo(GraphicsSystem& graphics, const char* fileName);
