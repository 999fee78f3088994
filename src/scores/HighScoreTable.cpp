#include "scores/HighScoreTable.h"

HighScoreTable highScores;

int LoadHighScores() {
    return 0;
}
