#include "video/VideoPlayer.h"

int PlayVideo(GraphicsSystem&, const char*) {
    return 1;
}
