// The cutscene now playing.
#pragma once

#include "video/video_player.h"
