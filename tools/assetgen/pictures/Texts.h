// SPDX-License-Identifier: GPL-3.0-or-later
// Every text the screen pictures carry, per language folder.
#pragma once

#include <array>
#include <string>

namespace art {

struct Page {
    std::string title;
    std::string body;  // "\n" starts a new paragraph
};

struct Texts {
    std::string folder;  // "german", "english", ...
    std::string gameTitle, gameSubtitle;
    std::array<std::string, 6> startButtons;  // start, high scores, how to play, map, history, quit
    std::string previous, next, back;
    std::string loading, loadingHint;
    std::string completed, completedHint, lost, lostHint;
    std::string won, wonHint;  // the end of a won game: on the win picture and cut-scene
    std::array<Page, 4> howToPlay;
    std::string archiveTitle, archiveIntro;
    std::array<std::string, 4> archiveEntries;  // about, history, radio, speech
    std::array<Page, 10> about;
    std::array<Page, 5> history;
    Page radio;
    std::array<std::string, 3> broadcasts;
    std::array<std::string, 3> broadcastNotes;
    Page speech;
};

// Index by the game's language numbering: 0 german, 1 english, 2 us, 3 holland, 4 ungarn.
const Texts& TextsFor(int language);

}  // namespace art
