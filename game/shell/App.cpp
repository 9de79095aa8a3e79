#include "game/shell/App.h"
