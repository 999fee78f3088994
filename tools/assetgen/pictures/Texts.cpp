// SPDX-License-Identifier: GPL-3.0-or-later
#include "Texts.h"

#include "OnAir.h"

#include <utility>
#include <vector>

namespace art {
namespace {

// What the recordings are and who speaks in them comes from the recordings' own
// catalogue; what a page says about the game is what the game does.
std::string SpeakerLine(const char* before, const char* after) {
    // Puts the catalogue's speaker between two pieces of a sentence. No spaces are added here, so
    // the pieces must bring their own: "On the evening of the raid " ends with one and " spoke to
    // ..." starts with one, which keeps the speaker clear of the words on both sides.
    const onair::Address& a = onair::TheAddress();
    // Turning the first piece into a std::string makes both plus signs join strings. Two plain C
    // strings cannot be added, so the conversion has to come first and not at the end.
    return std::string(before) + a.speaker + after;
}

// Joins the pieces of the address's quotation into one run of text between an opening and a
// closing mark. Pieces "A" and "B" with a straight quote at each end come out as "A B" in quotes;
// a quotation without pieces gives just the two marks side by side. The marks are parameters
// because they differ from language to language.
std::string QuotedSpeech(const char* open, const char* close) {
    std::string q = open;
    // The auto reference follows whatever container the catalogue uses; the loop below asks only
    // for size() and indexing.
    const auto& quote = onair::TheAddress().quote;
    // The separating space is put in front of the second and later pieces, so the text neither
    // starts nor ends with one. A piece that already ended in a space would show a double gap.
    for (size_t i = 0; i < quote.size(); ++i)
        q += (i ? " " : "") + std::string(quote[i]);
    return q + close;
}

// Fills in the broadcast labels, which come from the recordings' catalogue and not from the
// language functions. German, Dutch and Hungarian therefore hold the same label text as English;
// only the American set respells its own copy afterwards. A changed label in the catalogue reaches
// each language without an edit here.
void BroadcastLabels(Texts& t) {
    // The count is fixed at three, so the catalogue must hold at least three broadcasts and a
    // fourth would be passed over. Index i also ties a label to broadcastNotes[i], so reordering
    // the catalogue means reordering the notes in each language as well.
    for (int i = 0; i < 3; ++i)
        t.broadcasts[i] = onair::Broadcasts()[i].label;
}

// Builds the English set, which is also the raw material for the American one: American() calls
// this function and respells the result. An edit here thus changes two languages. It is also the
// one text that takes the governor's words from the catalogue; German, Dutch and Hungarian write
// the quotation out themselves, so a change to the catalogue's quotation does not reach them.
Texts English() {
    Texts t;
    // A folder name and not text for the screen, so it is not translated or tidied: the other sets
    // use "german", "us", "holland" and "ungarn", which follow no single pattern.
    t.folder = "english";
    // The title is the same word in each language; only the subtitle below it is translated.
    t.gameTitle = "TALDRIN";
    t.gameSubtitle = "The Guns of Port Kestrel";
    // Six labels whose position carries their meaning: start, scores, instructions, map, history,
    // quit. The other languages keep this order, so a label moved here has to be moved there too,
    // or the same button would say different things in different languages.
    t.startButtons = {"Start Game", "High Scores", "How to Play", "Map", "History", "Quit"};
    t.previous = "Previous";
    t.next = "Next";
    t.back = "Back";
    // From here on come pairs of a short headline and a longer hint line: before a wave, after a
    // beaten wave, after the whole battle is won, and after it is lost. "completed" speaks of one
    // wave and "won" of the entire attack, so the two must not be swapped.
    t.loading = "Man the Guns!";
    t.loadingHint = "Aircraft reported over the hills. Stand by...";
    t.completed = "Wave Beaten Off";
    t.completedHint = "The raiders turn for home. The crews clean their guns.";
    t.won = "The Base Has Held";
    t.wonHint = "The attack is beaten off. Port Kestrel is safe.";
    t.lost = "The Base Has Fallen";
    t.lostHint = "Smoke hangs over the harbour. The guns fall silent.";
    // Four pages of a title and a body. Neighbouring string literals are joined without anything
    // between them, so each source line needs its trailing space, while "\n" starts a new
    // paragraph. The rules quoted here are the game's figures retold by hand: a change in the game
    // needs a change in each language. They are spelled out as words, apart from the 50 points for
    // a raider, so a search for digits misses them.
    t.howToPlay = {{
        {"Your Post",
         "At dawn the alarm sounds over Port Kestrel. You command the guns on the quay, and "
         "the fleet, the airfield and the dry docks depend on you.\n"
         "Enemy aircraft dive at the base, pull out and climb away. Every raider that escapes "
         "costs the base some of its strength: two points in the first two waves, one in the "
         "later ones. Hold out for two minutes and the wave is beaten off; every wave begins "
         "with the base at full strength.\n"
         "Six waves, over three parts of the base, decide the day. If the base's strength "
         "falls to nothing, the battle is lost.\n"
         "After each wave the map shows the state of the base: click to go on. Escape gives "
         "up the wave and returns to the start screen; the score is not entered."},
        {"Aiming and Firing",
         "Move the mouse to aim. Any sideways movement swings the whole view along the "
         "harbour with the crosshair; only at the far ends of the harbour does the crosshair "
         "leave the middle of the view.\n"
         "Hold the crosshair near the top of the view to look up into the sky, near the "
         "bottom to look down at the quay.\n"
         "Hold the left mouse button to fire, fifteen rounds a second. A round strikes where "
         "the crosshair is, but the aircraft moves on a little before it is struck: aim just "
         "ahead of a fast one and keep the button down."},
        {"Two Guns",
         "Press the right mouse button to change between the machine gun and the twin flak "
         "gun. The change is instant, and the gun you take over starts cool. Both hit alike: "
         "each round that finds an aircraft is one hit.\n"
         "Firing heats the gun. Watch the heat bar on the panel: after four and a half "
         "seconds of steady fire it is full and the guns lock for two seconds, and changing "
         "guns does not undo the lock. Fire in bursts and let the gun breathe.\n"
         "The counters show the time left in the wave, your score and the strength of the "
         "base."},
        {"Friend or Foe",
         "Not every aircraft is an enemy. Our own stubby dark blue fighters with the yellow "
         "cowling ring and the pale blue-grey flying boat of the island patrol swoop through "
         "the harbour too. Shooting one down costs the base ten points of its strength.\n"
         "Every raider shot down scores 50 points. An aircraft takes one to six hits; one "
         "trailing smoke has three or fewer left, one trailing flame two or fewer.\n"
         "The best crews are entered on the roll of honour: type your name in up to seven "
         "letters and digits, Backspace to correct, Enter to finish. Good hunting, gunner!"},
    }};
    // The archive is a menu page followed by four sections. The title and the introduction belong
    // to the menu; the sections are filled in further down.
    t.archiveTitle = "The Kestrel Archive";
    t.archiveIntro = "Papers, photographs and recordings from the island's war years.";
    // The four entries stand in the order of the sections assigned below: about, history, radio,
    // speech. Keep the two in step when adding or moving one.
    t.archiveEntries = {"About the Base", "The Day of the Raid", "Radio Broadcasts",
                        "The Governor's Address"};
    // Ten pages, with the same subject at the same index in each language. The gun pages repeat
    // figures from howToPlay and must agree with them: at fifteen rounds a second, four and a half
    // seconds of fire come to about 67 rounds before the two-second lock. The two raider pages
    // between them describe five enemy types and the next page two friendly ones, which matches
    // the seven kinds that DrawAircraft offers.
    t.about = {{
        {"Port Kestrel",
         "Port Kestrel lies on a rocky island far out in the grey sea, a day's steaming from "
         "the mainland. Its deep bay gives shelter in every wind, and so the navy built a base "
         "there: an anchorage for the fleet, an airfield on the plain behind the town, dry docks "
         "and a fuel depot at the head of the bay.\n"
         "Some four thousand islanders live in the white town on the hill."},
        {"The Fleet Anchorage",
         "Inside the breakwater the heavy ships lie at their buoys: the battleship, the cruisers "
         "and the destroyers of the island squadron, with colliers and tankers moored along the "
         "piers.\n"
         "The stone mole with its little fort and its light closes the bay. Its guns were old "
         "even when the war began."},
        {"The Airfield",
         "Kestrel Field was cut out of the sheep pastures north of the town. Six hangars, a "
         "control tower and a single long runway serve the island's fighter flight and the "
         "patrol flying boats.\n"
         "From the tower one can see the whole bay, and on a clear morning the smoke of ships "
         "far out at sea."},
        {"Docks and Depot",
         "At the head of the bay stand the two great gantry cranes of the dry dock, where a "
         "damaged ship can be lifted clear of the water and mended in a week.\n"
         "Beside them the tanks of the fuel depot hold enough oil to keep the whole squadron "
         "at sea for a month. The enemy knows it."},
        {"The Machine Gun",
         "The machine gun swings quickly on its mount and fires fifteen rounds a second for "
         "as long as the trigger is held, through a single water-cooled barrel.\n"
         "Held down for four and a half seconds, it overheats and locks for two. The crew of "
         "three keeps the belts coming from the ammunition boxes behind the sandbags."},
        {"The Flak Gun",
         "The flak gun's twin barrels fire together, as fast as the machine gun, and every "
         "round shakes the whole pit. Its reports are heavier, but its rounds strike as the "
         "machine gun's do: one hit where the crosshair points.\n"
         "The loaders pass the shells by hand from the ready racks. The empty cases ring as "
         "they fall onto the concrete."},
        {"The Raiders: Dive and Torpedo",
         "Every raider dives at the guns, pulls out and climbs away. The dive bomber, stout, "
         "single-engined and with fixed wheels, dives the fastest and the deepest, sliding "
         "sideways and swinging back the other way as it pulls out.\n"
         "The torpedo bomber with its long glasshouse canopy and the small escort fighter with "
         "its red nose slant down toward the guns and hold their sideways course as they dive "
         "and climb away.\n"
         "Each takes one to six hits. Hit it early."},
        {"The Raiders: Bombers",
         "The twin-engine level bomber is the largest of the raiders. It drops almost straight "
         "down on the base and is the slowest to pull out and climb away, so it stays in sight "
         "the longest.\n"
         "The floatplane, ugly on its big central float, slants down and away like the "
         "torpedo bomber. It spots for the others."},
        {"Our Own Aircraft",
         "The island's fighter flight flies short, stubby single-seaters painted dark blue, "
         "with pale undersides and a yellow ring round the engine cowling. They cross the "
         "harbour fast.\n"
         "The big flying boat of the sea patrol is pale blue-grey with dark blue decking and "
         "crosses more slowly. Both swoop down into view and climb away. Hold your fire when "
         "you see them."},
        {"The Making of This Game",
         "Every picture, sound, tune and word in this game was made for it: the island, its "
         "people and its battle are all invented.\n"
         "Port Kestrel never existed, and no real person, place, ship or unit is shown. The "
         "story is told in honour of all who stand watch at dawn."},
    }};
    // Five pages of story, one paragraph each. They follow the wave plan told in howToPlay, six
    // waves over three parts of the base: waves one and two strike the anchorage, three and four
    // the airfield, five and six the depot and docks. The clock has to hold together too: aircraft
    // are sighted at 6:10, the siren sounds four minutes later at 6:14, and the fight up to noon
    // is rounded to six hours.
    t.history = {{
        {"Before Dawn",
         "On the morning of the raid the squadron lay at anchor, fresh from a long patrol. "
         "Half the crews were ashore. In the gun pits on the quay the night watch drank their "
         "tea and watched the first light come up behind the hills."},
        {"The Alarm",
         "At ten past six a shepherd on the northern hills saw aircraft, dozens of them, low "
         "over the sea. He ran to the telephone at the signal hut. Four minutes later the siren "
         "on the harbour office began to wail, and the gunners tore the covers from their guns."},
        {"The First Waves",
         "The first two waves of dive bombers came down on the anchorage out of the rising sun. "
         "The guns on the "
         "quay answered them, and the first raider fell burning into the bay beside the mole. "
         "The battleship was hit, but her crew fought the fires and she stayed afloat."},
        {"The Airfield and the Docks",
         "The third and fourth waves went for Kestrel Field, the fifth and sixth for the fuel "
         "depot and the dry docks. One tank burned all day; the gantry cranes stood. Two of our "
         "own fighters got "
         "into the air and came home through the fire of their own guns, unhurt."},
        {"Noon",
         "By noon the sky was empty. The gun crews had fought for six hours without rest. The "
         "town had lost its church roof and the airfield its hangars, but the fleet was saved. "
         "That evening the squadron put to sea, and the islanders lined the quay to cheer it."},
    }};
    // A title and a body, as on the other pages. The body says "three" in words, which has to
    // agree with the fixed count in BroadcastLabels.
    t.radio = {"On the Air",
               "Three broadcasts of the day of the raid, taken off the air at the harbour "
               "office. Choose one to hear it."};
    // The labels are set before the function returns, so the copy American() receives already
    // holds them and can respell them.
    BroadcastLabels(t);
    // One line for each broadcast, matched by position: the first reports, a later wave seen from
    // a rooftop, and the late news from overseas. A note in the wrong place would describe another
    // recording.
    t.broadcastNotes = {"A special bulletin breaks into the programme: the first reports.",
                        "From a rooftop above the harbour: a later wave, as it happens.",
                        "The late news from across the sea: further attacks are expected."};
    // The body is put together in two paragraphs. The first joins the speaker and the place to
    // fixed words, "On the evening of the raid " + speaker + " spoke to the Kestrel Isles on the
    // wireless from " + place + "."; the second is the catalogue's quotation in straight quotes.
    // SpeakerLine returns a std::string, which lets the place and the rest be added with plain
    // plus signs.
    t.speech = {"The Governor's Address",
                SpeakerLine("On the evening of the raid ",
                            " spoke to the Kestrel Isles on the wireless from ") +
                    onair::TheAddress().place + ".\n" + QuotedSpeech("\"", "\"")};
    return t;
}

// Builds the German set from scratch, field by field in the same order as the English one, so the
// two can be compared side by side. The umlauts and quotation marks stand directly in the
// literals: the file has to stay UTF-8 and be read as such by the compiler, or the bytes in the
// strings change.
Texts German() {
    Texts t;
    t.folder = "german";
    t.gameTitle = "TALDRIN";
    t.gameSubtitle = "Die Geschütze von Port Kestrel";
    // The same six positions as in English. The wide gaps only line up the two rows in the source
    // and are not part of the labels.
    t.startButtons = {"Spiel starten", "Bestenliste", "Anleitung",
                      "Karte",         "Geschichte",  "Beenden"};
    t.previous = "Vorherige";
    t.next = "Nächste";
    t.back = "Zurück";
    t.loading = "An die Geschütze!";
    t.loadingHint = "Flugzeuge über den Hügeln gemeldet. Bereithalten...";
    t.completed = "Angriff abgewehrt";
    t.completedHint = "Die Angreifer drehen ab. Die Mannschaften reinigen die Geschütze.";
    t.won = "Der Stützpunkt hat gehalten";
    t.wonHint = "Der Angriff ist abgewehrt. Port Kestrel ist gerettet.";
    t.lost = "Der Hafen ist gefallen";
    t.lostHint = "Rauch liegt über dem Hafen. Die Geschütze schweigen.";
    // The same four pages and the same paragraph breaks as in English. When a rule of the game
    // changes, the words to look for are "fünfzehn Schuss" for the rate of fire, "viereinhalb
    // Sekunden" for the heat, "zwei Sekunden" for the lock, "ein bis sechs Treffer" for the hits
    // and "zehn Punkte" for a friendly aircraft shot down.
    t.howToPlay = {{
        {"Dein Posten",
         "Im Morgengrauen heulen die Sirenen über Port Kestrel. Du führst die Geschütze am "
         "Kai, und die Flotte, der Flugplatz und die Docks verlassen sich auf dich.\n"
         "Feindliche Flugzeuge stürzen sich auf den Stützpunkt, fangen ab und steigen davon. "
         "Jeder Angreifer, der entkommt, kostet den Stützpunkt Stärke: zwei Punkte in den "
         "ersten beiden Wellen, einen in den späteren. Halte zwei Minuten durch, dann ist die "
         "Welle abgewehrt; jede Welle beginnt mit voller Stärke.\n"
         "Sechs Wellen über drei Teilen des Hafens entscheiden den Tag. Ist die Stärke "
         "aufgebraucht, ist die Schlacht verloren.\n"
         "Nach jeder Welle zeigt die Karte den Zustand des Stützpunkts: ein Klick führt weiter. "
         "Escape gibt die Welle auf und führt zum Startbild zurück; die Punkte werden nicht "
         "eingetragen."},
        {"Zielen und Feuern",
         "Bewege die Maus, um zu zielen. Jede Bewegung zur Seite schwenkt die ganze Ansicht "
         "mit dem Fadenkreuz den Hafen entlang; nur an den äußersten Enden des Hafens verlässt "
         "das Fadenkreuz die Mitte.\n"
         "Halte das Fadenkreuz oben, um in den Himmel zu sehen, unten, um auf den Kai zu "
         "blicken.\n"
         "Halte die linke Maustaste gedrückt, um zu feuern: fünfzehn Schuss in der Sekunde. "
         "Ein Schuss trifft unter dem Fadenkreuz, doch das Flugzeug fliegt vorher noch ein "
         "Stück weiter: halte bei schnellen Flugzeugen knapp vor."},
        {"Zwei Geschütze",
         "Mit der rechten Maustaste wechselst du zwischen dem Maschinengewehr und der "
         "Zwillingsflak. Der Wechsel geht sofort, und das übernommene Geschütz ist kalt. Beide "
         "treffen gleich: jeder Schuss, der ein Flugzeug erreicht, ist ein Treffer.\n"
         "Feuern erhitzt das Geschütz. Nach viereinhalb Sekunden Dauerfeuer ist die "
         "Hitzeanzeige voll, und die Geschütze sperren zwei Sekunden lang; ein Wechsel hebt "
         "die Sperre nicht auf. Feuere in Stößen.\n"
         "Die Zähler zeigen die Restzeit der Welle, deine Punkte und die Stärke des "
         "Stützpunkts."},
        {"Freund oder Feind",
         "Nicht jedes Flugzeug ist ein Feind. Unsere gedrungenen dunkelblauen Jäger mit dem "
         "gelben Motorring und das hell blaugraue Flugboot der Inselwache fliegen ebenfalls "
         "durch den Hafen. Wer eines abschießt, kostet den Stützpunkt zehn Punkte Stärke.\n"
         "Jeder abgeschossene Angreifer bringt 50 Punkte. Ein Flugzeug hält ein bis sechs "
         "Treffer aus; zieht es Rauch, bleiben ihm drei oder weniger, zieht es Flammen, zwei "
         "oder weniger.\n"
         "Die besten Mannschaften kommen in die Ehrenliste: tippe deinen Namen, bis zu sieben "
         "Buchstaben und Ziffern, korrigiere mit der Rücktaste und schließe mit Enter ab. Gute "
         "Jagd, Kanonier!"},
    }};
    t.archiveTitle = "Das Kestrel-Archiv";
    t.archiveIntro = "Papiere, Bilder und Aufnahmen aus den Kriegsjahren der Insel.";
    // In section order again: about, history, radio, speech.
    t.archiveEntries = {"Der Stützpunkt", "Der Tag des Angriffs", "Rundfunk", "Die Ansprache"};
    // Ten pages with the subjects in the English order. The wording is free and in places shorter:
    // the airfield page, for one, leaves out the smoke of distant ships. What must agree with the
    // English pages and with howToPlay above are the figures, which the two gun pages and the
    // first raider page repeat.
    t.about = {{
        {"Port Kestrel",
         "Port Kestrel liegt auf einer felsigen Insel weit draußen im grauen Meer, eine "
         "Tagesreise vom Festland. Die tiefe Bucht bietet bei jedem Wind Schutz, und so baute "
         "die Marine hier einen Stützpunkt: einen Ankerplatz für die Flotte, einen Flugplatz "
         "hinter der Stadt, Trockendocks und ein Tanklager.\n"
         "Etwa viertausend Insulaner leben in der weißen Stadt am Hügel."},
        {"Der Ankerplatz",
         "Hinter der Mole liegen die schweren Schiffe an ihren Bojen: das Schlachtschiff, die "
         "Kreuzer und die Zerstörer des Inselgeschwaders, dazu Kohlenschiffe und Tanker an "
         "den Piers.\n"
         "Die steinerne Mole mit dem kleinen Fort und ihrem Leuchtfeuer schließt die Bucht. "
         "Ihre Geschütze waren schon bei Kriegsbeginn alt."},
        {"Der Flugplatz",
         "Kestrel Field wurde aus den Schafweiden nördlich der Stadt geschnitten. Sechs "
         "Hallen, ein Turm und eine lange Startbahn dienen der Jägerstaffel und den "
         "Flugbooten der Inselwache.\n"
         "Vom Turm sieht man die ganze Bucht."},
        {"Docks und Tanklager",
         "Am Ende der Bucht stehen die zwei großen Portalkräne des Trockendocks, in dem ein "
         "beschädigtes Schiff in einer Woche repariert werden kann.\n"
         "Daneben fassen die Tanks genug Öl für einen Monat auf See. Der Feind weiß das."},
        {"Das Maschinengewehr",
         "Das Maschinengewehr schwenkt schnell auf seiner Lafette und feuert fünfzehn Schuss "
         "in der Sekunde, solange der Abzug gehalten wird, durch einen wassergekühlten Lauf.\n"
         "Nach viereinhalb Sekunden Dauerfeuer ist es überhitzt und sperrt zwei Sekunden. "
         "Drei Mann halten die Gurte aus den Munitionskisten hinter den Sandsäcken bereit."},
        {"Die Flak",
         "Die beiden Läufe der Flak feuern zugleich, so schnell wie das Maschinengewehr, und "
         "jeder Schuss erschüttert die ganze Stellung. Sie knallt schwerer, trifft aber wie "
         "das MG: ein Treffer dort, wohin das Fadenkreuz zeigt.\n"
         "Die Ladeschützen reichen die Granaten von Hand. Die leeren Hülsen klirren auf den "
         "Beton."},
        {"Die Angreifer: Sturz und Torpedo",
         "Jeder Angreifer stürzt auf die Geschütze herab, fängt ab und steigt davon. Der "
         "Sturzkampfbomber mit festem Fahrwerk stürzt am schnellsten und tiefsten, driftet zur "
         "Seite und schwingt beim Abfangen zurück.\n"
         "Der Torpedobomber mit der langen Kanzel und der kleine Begleitjäger mit der roten "
         "Nase stoßen schräg herab und halten im Sturz wie im Steigen ihren Kurs zur Seite.\n"
         "Jeder hält ein bis sechs Treffer aus. Triff ihn früh."},
        {"Die Angreifer: Bomber",
         "Der zweimotorige Horizontalbomber ist der größte Angreifer. Er fällt fast senkrecht "
         "auf den Stützpunkt, fängt am langsamsten ab und steigt am langsamsten davon, so "
         "bleibt er am längsten im Blick.\n"
         "Das Wasserflugzeug auf seinem großen Mittelschwimmer stößt schräg herab wie der "
         "Torpedobomber. Es späht für die anderen."},
        {"Unsere Flugzeuge",
         "Die Jägerstaffel der Insel fliegt kurze, gedrungene Einsitzer, dunkelblau mit hellem "
         "Bauch und gelbem Ring um die Motorhaube. Sie queren den Hafen schnell.\n"
         "Das große Flugboot der Seewache ist hell blaugrau mit dunkelblauem Deck und fliegt "
         "langsamer. Beide stoßen ins Bild und steigen davon. Nicht schießen!"},
        {"Über dieses Spiel",
         "Jedes Bild, jeder Klang und jedes Wort dieses Spiels wurde eigens dafür gemacht: die "
         "Insel, ihre Menschen und ihre Schlacht sind erfunden.\n"
         "Port Kestrel hat es nie gegeben; keine wirkliche Person, kein Ort und kein Schiff "
         "wird gezeigt."},
    }};
    // Five pages with the same course of events as in English, including the sighting at ten past
    // six, the siren four minutes later and the targets of the three pairs of waves.
    t.history = {{
        {"Vor der Dämmerung",
         "Am Morgen des Angriffs lag das Geschwader nach langer Fahrt vor Anker. Die Hälfte "
         "der Besatzungen war an Land. In den Stellungen am Kai trank die Nachtwache Tee und sah "
         "das erste Licht über den Hügeln."},
        {"Der Alarm",
         "Um zehn nach sechs sah ein Schäfer auf den nördlichen Hügeln Flugzeuge, Dutzende, "
         "tief über dem Meer. Er rannte zum Telefon. Vier Minuten später heulte die Sirene am "
         "Hafenamt, und die Kanoniere rissen die Planen von den Geschützen."},
        {"Die ersten Wellen",
         "In den ersten beiden Wellen kamen die Sturzbomber aus der aufgehenden Sonne auf den "
         "Ankerplatz herab. Die "
         "Geschütze am Kai antworteten, und der erste Angreifer fiel brennend neben der Mole "
         "ins Wasser. Das Schlachtschiff wurde getroffen, blieb aber schwimmen."},
        {"Flugplatz und Docks",
         "Die dritte und vierte Welle galten dem Flugplatz, die fünfte und sechste dem "
         "Tanklager und den Docks. Ein "
         "Tank brannte den ganzen Tag; die Portalkräne blieben stehen. Zwei unserer Jäger "
         "kamen durch das Feuer der eigenen Geschütze unversehrt heim."},
        {"Mittag",
         "Zu Mittag war der Himmel leer. Sechs Stunden hatten die Mannschaften ohne Pause "
         "gekämpft. Die Stadt hatte ihr Kirchendach verloren, der Flugplatz seine Hallen, doch "
         "die Flotte war gerettet. Am Abend lief das Geschwader aus."},
    }};
    // "Drei" is the count that BroadcastLabels fills in, written out as a word.
    t.radio = {"Im Rundfunk",
               "Drei Sendungen vom Tag des Angriffs, im Hafenamt mitgeschnitten. Wähle eine "
               "aus."};
    // Copies in the catalogue's labels as they are; only the notes below are in German.
    BroadcastLabels(t);
    // Same order as the catalogue's broadcasts, since a note belongs to the label with its index.
    t.broadcastNotes = {"Eine Sondermeldung unterbricht das Programm: die ersten Berichte.",
                        "Von einem Dach über dem Hafen: eine spätere Welle, wie sie geschieht.",
                        "Die Spätnachrichten von jenseits des Meeres: weitere Angriffe erwartet."};
    // Only the name and the place are taken from the catalogue here. The ready-made speaker text
    // that the English page uses is left aside, because this sentence supplies the title
    // "Gouverneur" itself.
    const onair::Address& addr = onair::TheAddress();
    // The sentence is built around the two inserted values, and the place goes in unchanged after
    // "aus dem". That article fits only a masculine or neuter noun, so a new place in the
    // catalogue can call for a new sentence here. The quotation is fixed German text, so it has to
    // be rewritten by hand when the catalogue's quotation changes. The literals after the place
    // are joined by the compiler before the plus sign applies, which is why none is needed between
    // them.
    t.speech = {"Die Ansprache des Gouverneurs",
                std::string("Am Abend des Angriffs sprach Gouverneur ") + addr.name + " aus dem " +
                    addr.place +
                    " im Rundfunk zu den Kestrel-Inseln.\n"
                    "„Noch ehe die Sonne über den Hügeln stand, feuerte jedes Geschütz am Kai, "
                    "und die Angreifer wurden zurückgeschlagen. Die kommenden Tage werden hart. "
                    "Aber Port Kestrel wird nicht fallen.“"};
    return t;
}

// Replaces each occurrence of a in s with b, in place. The match is by letters and not by whole
// words, so "harbour" is also caught inside "harbours", and it minds capitals, which is why the
// spelling list below has both "harbour" and "Harbour". The search text must not be empty: an
// empty one matches at each position, and with a non-empty b the string would grow without end.
void Replace(std::string& s, const std::string& a, const std::string& b) {
    // The next search starts behind the text just put in, so a replacement that contains the
    // search text is not replaced again. With "harbour, harbour" and "harbor", the first match is
    // at 0; the search goes on from 6, finds the second word at 8, then goes on from 14, the end
    // of the shortened string, and stops.
    for (size_t at = s.find(a); at != std::string::npos; at = s.find(a, at + b.size()))
        s.replace(at, a.size(), b);
}

// Derives the American set from a fresh copy of the English one instead of keeping a second text.
// Only the folder and the spelling differ, and the English set that TextsFor holds is untouched.
// The price is that new text in English() is respelled only if its field is handled below and its
// words are in the list.
Texts American() {
    Texts t = English();
    // Overwrites the "english" that came with the copy; without this line both sets would name the
    // same folder.
    t.folder = "us";
    // Pairs of British and American spelling, applied one after the other. No replacement contains
    // the search text of any pair, so their order does not matter and running the list twice over
    // a string changes nothing more. Forms that are not listed stay as they are: a word such as
    // "colour" in the English text would need its own pair, and a second one if it also appears
    // with a capital.
    const std::vector<std::pair<std::string, std::string>> spelling = {{"harbour", "harbor"},
                                                                       {"Harbour", "Harbor"},
                                                                       {"honour", "honor"},
                                                                       {"grey", "gray"},
                                                                       {"programme", "program"}};
    // Runs the whole list over one string and changes it in place. The string must be the field
    // itself and not a copy, which is why the loops below work with references or pointers.
    auto fix = [&](std::string& s) {
        for (auto& [a, b] : spelling)
            Replace(s, a, b);
    };
    // The braces hold addresses because a braced list of strings would hold copies, and the
    // respelling would be lost with them. Fields that neither this loop nor the ones below touch,
    // such as the button labels, wonHint and archiveIntro, contain none of the listed words at
    // present; a new text there with "harbour" in it would have to be added here.
    for (auto* s : {&t.lostHint, &t.loadingHint, &t.completedHint})
        fix(*s);
    // The comma lets one statement respell both title and body without braces. On these pages it
    // turns "along the harbour" into "along the harbor", "roll of honour" into "roll of honor" and
    // "blue-grey" into "blue-gray".
    for (auto& p : t.howToPlay)
        fix(p.title), fix(p.body);
    // Here the list catches the "grey sea" of the first page, the "blue-grey" flying boat and the
    // closing "in honour of".
    for (auto& p : t.about)
        fix(p.title), fix(p.body);
    // The alarm page names the "harbour office", which becomes "harbor office".
    for (auto& p : t.history)
        fix(p.title), fix(p.body);
    // The labels are strings owned by this set, so respelling them leaves the catalogue and the
    // other languages as they were.
    for (auto& s : t.broadcasts)
        fix(s);
    // The first note is the one with "programme", the second the one with "harbour".
    for (auto& s : t.broadcastNotes)
        fix(s);
    // Only the body needs it; the title "On the Air" has no listed word.
    fix(t.radio.body);
    // The body was already put together by English(), so the speaker, the place and the quotation
    // inside it go through the list as well. A proper name that contained one of the listed words
    // would be respelled along with the rest.
    fix(t.speech.body);
    return t;
}

// Builds the Dutch set, again on its own and with the same fields, page counts and page order as
// the English one. Nothing is shared with the other languages except the broadcast labels and the
// name and place of the address, so corrections made elsewhere have to be carried over by hand.
Texts Dutch() {
    Texts t;
    t.folder = "holland";
    t.gameTitle = "TALDRIN";
    t.gameSubtitle = "De kanonnen van Port Kestrel";
    // Start, scores, instructions, map, history, quit, as in the other languages.
    t.startButtons = {"Start spel", "Topscores",    "Speluitleg",
                      "Kaart",      "Geschiedenis", "Afsluiten"};
    t.previous = "Vorige";
    t.next = "Volgende";
    t.back = "Terug";
    t.loading = "Beman de kanonnen!";
    t.loadingHint = "Vliegtuigen boven de heuvels gemeld. Paraat staan...";
    t.completed = "Aanval afgeslagen";
    t.completedHint = "De aanvallers keren om. De bemanningen poetsen hun kanonnen.";
    t.won = "De basis heeft standgehouden";
    t.wonHint = "De aanval is afgeslagen. Port Kestrel is gered.";
    t.lost = "De basis is gevallen";
    t.lostHint = "Rook hangt boven de haven. De kanonnen zwijgen.";
    // The same rules and paragraph breaks as in English. The figures to look for when the game
    // changes are "vijftien schoten" for the rate of fire, "vierenhalve seconde" for the heat,
    // "twee seconden" for the lock, "één tot zes treffers" for the hits and "tien punten" for a
    // friendly aircraft shot down.
    t.howToPlay = {{
        {"Jouw post",
         "Bij dageraad klinkt het alarm over Port Kestrel. Jij voert het bevel over de "
         "kanonnen op de kade, en de vloot, het vliegveld en de droogdokken rekenen op jou.\n"
         "Vijandelijke vliegtuigen duiken op de basis, trekken op en klimmen weg. Elke "
         "aanvaller die ontsnapt, kost de basis kracht: twee punten in de eerste twee golven, "
         "één in de latere. Houd twee minuten stand en de golf is afgeslagen; elke golf begint "
         "met de basis op volle kracht.\n"
         "Zes golven, boven drie delen van de basis, beslissen de dag. Is de kracht van de "
         "basis op, dan is de slag verloren.\n"
         "Na elke golf toont de kaart de toestand van de basis: klik om verder te gaan. Escape "
         "geeft de golf op en brengt je terug naar het beginscherm; de score wordt niet "
         "genoteerd."},
        {"Richten en vuren",
         "Beweeg de muis om te richten. Elke beweging opzij draait het hele beeld met het "
         "vizier langs de haven; alleen aan de uiterste einden van de haven verlaat het vizier "
         "het midden.\n"
         "Houd het vizier bovenin om naar de lucht te kijken, onderin om naar de kade te "
         "kijken.\n"
         "Houd de linkermuisknop ingedrukt om te vuren: vijftien schoten per seconde. Een "
         "schot treft onder het vizier, maar het vliegtuig vliegt eerst nog een stukje door: "
         "richt net voor een snel toestel."},
        {"Twee kanonnen",
         "Met de rechtermuisknop wissel je tussen het machinegeweer en het dubbelloops "
         "luchtdoelkanon. Het wisselen gaat meteen, en het kanon dat je overneemt is koel. "
         "Beide treffen gelijk: elk schot dat een vliegtuig raakt, is één treffer.\n"
         "Vuren verhit het kanon. Na vierenhalve seconde aanhoudend vuur is de hittebalk vol "
         "en blokkeren de kanonnen twee seconden; wisselen heft de blokkade niet op. Vuur in "
         "korte stoten.\n"
         "De tellers tonen de resterende tijd van de golf, je score en de kracht van de basis."},
        {"Vriend of vijand",
         "Niet elk vliegtuig is een vijand. Onze gedrongen donkerblauwe jagers met de gele "
         "ring om de motorkap en de lichte blauwgrijze vliegboot van de eilandpatrouille "
         "vliegen ook door de haven. Wie er een neerschiet, kost de basis tien punten kracht.\n"
         "Elke neergeschoten aanvaller levert 50 punten op. Een vliegtuig kan één tot zes "
         "treffers hebben; trekt het rook, dan heeft het er nog drie of minder, trekt het "
         "vlammen, nog twee of minder.\n"
         "De beste bemanningen komen op de erelijst: typ je naam, tot zeven letters en cijfers, "
         "verbeter met Backspace en sluit af met Enter. Goede jacht, kanonnier!"},
    }};
    t.archiveTitle = "Het Kestrel-archief";
    t.archiveIntro = "Papieren, foto's en opnamen uit de oorlogsjaren van het eiland.";
    // One entry for each section below, in the order about, history, radio, speech.
    t.archiveEntries = {"Over de basis", "De dag van de aanval", "Radio", "De toespraak"};
    // Ten pages on the English subjects in the English order. The rate of fire, the heat and the
    // lock come back on the machine gun page and the one to six hits on the first raider page, so
    // a changed rule touches these as well as howToPlay.
    t.about = {{
        {"Port Kestrel",
         "Port Kestrel ligt op een rotsachtig eiland ver in de grijze zee, een dag varen van "
         "het vasteland. De diepe baai biedt beschutting bij elke wind, en dus bouwde de marine "
         "er een basis: een ankerplaats voor de vloot, een vliegveld achter de stad, "
         "droogdokken en een brandstofdepot.\n"
         "Zo'n vierduizend eilanders wonen in het witte stadje op de heuvel."},
        {"De ankerplaats",
         "Binnen de golfbreker liggen de zware schepen aan hun boeien: het slagschip, de "
         "kruisers en de torpedobootjagers van het eskader, met kolenschepen en tankers langs "
         "de pieren.\n"
         "De stenen pier met het kleine fort en zijn licht sluit de baai af. Zijn kanonnen "
         "waren al oud toen de oorlog begon."},
        {"Het vliegveld",
         "Kestrel Field werd uitgesneden uit de schapenweiden ten noorden van de stad. Zes "
         "hangars, een verkeerstoren en één lange startbaan dienen de jagers van het eiland "
         "en de patrouillevliegboten.\n"
         "Vanaf de toren zie je de hele baai."},
        {"Dokken en depot",
         "Aan het eind van de baai staan de twee grote portaalkranen van het droogdok, waar "
         "een beschadigd schip in een week hersteld kan worden.\n"
         "Ernaast houden de tanks van het depot genoeg olie om het eskader een maand op zee te "
         "houden. De vijand weet het."},
        {"Het machinegeweer",
         "Het machinegeweer zwenkt snel op zijn affuit en vuurt vijftien schoten per seconde "
         "zolang de trekker wordt vastgehouden, door één watergekoelde loop.\n"
         "Na vierenhalve seconde aanhoudend vuur is het oververhit en blokkeert het twee "
         "seconden. Drie man houden de munitiebanden uit de kisten achter de zandzakken gereed."},
        {"Het luchtdoelkanon",
         "De twee lopen van het luchtdoelkanon vuren tegelijk, even snel als het "
         "machinegeweer, en elk schot doet de hele stelling schudden. Het knalt zwaarder, maar "
         "treft zoals het machinegeweer: één treffer waar het vizier wijst.\n"
         "De laders geven de granaten met de hand aan. De lege hulzen rinkelen op het beton."},
        {"Duik- en torpedobommenwerpers",
         "Elke aanvaller duikt op de kanonnen, trekt op en klimt weg. De duikbommenwerper met "
         "het vaste landingsgestel duikt het snelst en het diepst, schuift opzij en zwaait bij "
         "het optrekken terug.\n"
         "De torpedobommenwerper met de lange glazen kap en de kleine escortejager met de rode "
         "neus duiken schuin omlaag en houden bij het duiken en klimmen hun koers opzij vast.\n"
         "Elk toestel kan één tot zes treffers hebben. Raak het vroeg."},
        {"De bommenwerpers",
         "De tweemotorige bommenwerper is de grootste aanvaller. Hij valt bijna loodrecht op "
         "de basis en trekt het traagst op en klimt het traagst weg, zodat hij het langst in "
         "beeld blijft.\n"
         "Het watervliegtuig op zijn grote middendrijver duikt schuin omlaag zoals de "
         "torpedobommenwerper. Het verkent voor de anderen."},
        {"Onze eigen vliegtuigen",
         "De jagers van het eiland zijn korte, gedrongen eenzitters, donkerblauw met een lichte "
         "buik en een gele ring om de motorkap. Ze steken de haven snel over.\n"
         "De grote vliegboot van de zeepatrouille is licht blauwgrijs met een donkerblauw dek "
         "en vliegt trager. Beide duiken in beeld en klimmen weg. Niet schieten!"},
        {"Over dit spel",
         "Elk beeld, elk geluid en elk woord in dit spel is ervoor gemaakt: het eiland, zijn "
         "mensen en zijn slag zijn verzonnen.\n"
         "Port Kestrel heeft nooit bestaan; geen echte persoon, plaats of schip wordt getoond."},
    }};
    // Five pages that keep to the English times and targets: ten past six, four minutes, and two
    // waves each for the anchorage, the airfield and the depot with the docks.
    t.history = {{
        {"Voor de dageraad",
         "Op de ochtend van de aanval lag het eskader voor anker, net terug van een lange "
         "patrouille. De helft van de bemanningen was aan wal. In de stellingen op de kade "
         "dronk de nachtwacht thee en zag het eerste licht achter de heuvels."},
        {"Het alarm",
         "Om tien over zes zag een herder op de noordelijke heuvels vliegtuigen, tientallen, "
         "laag boven zee. Hij rende naar de telefoon. Vier minuten later loeide de sirene op "
         "het havenkantoor en rukten de kanonniers de hoezen van hun kanonnen."},
        {"De eerste golven",
         "In de eerste twee golven kwamen de duikbommenwerpers uit de opkomende zon op de "
         "ankerplaats neer. De kanonnen "
         "op de kade antwoordden, en de eerste aanvaller viel brandend in de baai naast de "
         "pier. Het slagschip werd geraakt, maar bleef drijven."},
        {"Vliegveld en dokken",
         "De derde en vierde golf gingen op Kestrel Field af, de vijfde en zesde op het depot "
         "en de droogdokken. "
         "Eén tank brandde de hele dag; de portaalkranen bleven staan. Twee van onze jagers "
         "kwamen ongedeerd thuis door het vuur van hun eigen kanonnen."},
        {"Middag",
         "Tegen de middag was de lucht leeg. Zes uur lang hadden de bemanningen zonder rust "
         "gevochten. De stad had haar kerkdak verloren en het vliegveld zijn hangars, maar de "
         "vloot was gered. Die avond koos het eskader zee."},
    }};
    t.radio = {"In de uitzending",
               "Drie uitzendingen van de dag van de aanval, opgenomen op het havenkantoor. "
               "Kies er een om te luisteren."};
    // The labels stay in the catalogue's wording here too.
    BroadcastLabels(t);
    // First reports, rooftop, late news: the position links each note to its label.
    t.broadcastNotes = {"Een extra bericht onderbreekt het programma: de eerste berichten.",
                        "Vanaf een dak boven de haven: een latere golf, terwijl het gebeurt.",
                        "Het late nieuws van over zee: nieuwe aanvallen worden verwacht."};
    // As on the German page, the name and the place are used and the title "gouverneur" is part of
    // the sentence.
    const onair::Address& addr = onair::TheAddress();
    t.speech = {"De toespraak van de gouverneur",
                std::string("Op de avond van de aanval sprak gouverneur ") + addr.name +
                    " vanuit " + addr.place +
                    " via de radio tot de Kestrel-eilanden.\n"
                    "\u201cVoordat de zon boven de heuvels stond, vuurde elk kanon op de kade, "
                    "en de aanvallers werden teruggeslagen. De komende dagen worden zwaar. Maar "
                    "Port Kestrel zal niet vallen.\u201d"};
    return t;
}

// Builds the Hungarian set, which is also the one TextsFor falls back on. The text uses ő and ű,
// letters that Latin-1 and Windows-1252 do not have, so saving this file in either encoding would
// lose them.
Texts Hungarian() {
    Texts t;
    t.folder = "ungarn";
    t.gameTitle = "TALDRIN";
    t.gameSubtitle = "Port Kestrel ágyúi";
    // The same six positions as before, with shorter words: the first label is just "Játék", the
    // game.
    t.startButtons = {"Játék", "Legjobbak", "Leírás", "Térkép", "Történet", "Kilépés"};
    t.previous = "Előző";
    t.next = "Következő";
    t.back = "Vissza";
    t.loading = "Az ágyúkhoz!";
    t.loadingHint = "Repülőgépek a dombok felett. Készülj!";
    t.completed = "A támadás visszaverve";
    t.completedHint = "A támadók hazafordulnak. A legénység megtisztítja az ágyúkat.";
    t.won = "A bázis kitartott";
    t.wonHint = "A támadást visszavertük. Port Kestrel megmenekült.";
    t.lost = "A bázis elesett";
    t.lostHint = "Füst borul a kikötőre. Az ágyúk elhallgatnak.";
    // The same four pages of rules. The figures to look for are "tizenöt lövés" for the rate of
    // fire, "Négy és fél másodperc" for the heat, "két másodpercre" for the lock, "egy-hat
    // találat" for one to six hits and "tíz pontot" for a friendly aircraft shot down.
    t.howToPlay = {{
        {"A posztod",
         "Hajnalban megszólal a riadó Port Kestrel felett. Te parancsolsz a rakparti "
         "ágyúknak, és a flotta, a repülőtér meg a szárazdokkok rád számítanak.\n"
         "Ellenséges gépek zuhannak a bázisra, kivesznek a zuhanásból és elszállnak. Minden "
         "támadó, amely megmenekül, erőt vesz el a bázistól: az első két hullámban két pontot, "
         "a későbbiekben egyet. Tarts ki két percig, és visszaverted a hullámot; minden hullám "
         "teljes erővel kezdődik.\n"
         "Hat hullám a bázis három részén dönti el a napot. Ha a bázis ereje elfogy, a csata "
         "elveszett.\n"
         "Minden hullám után a térkép mutatja a bázis állapotát: kattints a továbblépéshez. Az "
         "Escape feladja a hullámot, és visszavisz a kezdőképernyőre; a pontszám nem kerül a "
         "listára."},
        {"Célzás és tűz",
         "Az egérrel célzol. Minden oldalirányú mozdulat a célkereszttel együtt az egész "
         "képet viszi a kikötő mentén; csak a kikötő két szélén hagyja el a célkereszt a kép "
         "közepét.\n"
         "Tartsd a célkeresztet fent, hogy az égre láss, lent, hogy a rakpartra.\n"
         "Tüzelni a bal egérgomb nyomva tartásával lehet: másodpercenként tizenöt lövés. A "
         "lövés a célkereszt alatt talál, de a gép előtte még tovább repül egy kicsit: gyors "
         "gép elé célozz egy hajszálnyit."},
        {"Két ágyú",
         "A jobb egérgombbal váltasz a géppuska és az ikercsövű légvédelmi ágyú között. A "
         "váltás azonnali, és az átvett fegyver hideg. Mindkettő egyformán talál: minden "
         "lövés, amely gépet ér, egy találat.\n"
         "A tüzelés hevíti a fegyvert. Négy és fél másodperc folyamatos tűz után a "
         "hőjelző megtelik, és a fegyverek két másodpercre leállnak; a váltás ezt nem oldja "
         "fel. Rövid sorozatokban tüzelj.\n"
         "A számlálók a hullámból hátralévő időt, a pontjaidat és a bázis erejét mutatják."},
        {"Barát vagy ellenség",
         "Nem minden gép ellenség. Saját zömök, sötétkék vadászaink a sárga motorgyűrűvel és "
         "a szigeti őrjárat világos kékesszürke repülőcsónakja is átrepül a kikötőn. Aki "
         "egyet lelő, tíz pontot vesz el a bázis erejéből.\n"
         "Minden lelőtt támadó 50 pontot ér. Egy gép egy-hat találatot bír ki; ha füstöt húz, "
         "legfeljebb három maradt neki, ha lángot, legfeljebb kettő.\n"
         "A legjobb legénységek felkerülnek a dicsőségtáblára: írd be a neved, legfeljebb hét "
         "betűt és számjegyet; a Backspace töröl, az Enter lezárja. Jó vadászatot, tüzér!"},
    }};
    t.archiveTitle = "A Kestrel-archívum";
    t.archiveIntro = "Iratok, képek és felvételek a sziget háborús éveiből.";
    // The entries follow the sections below: about, history, radio, speech.
    t.archiveEntries = {"A bázisról", "A támadás napja", "Rádióadások", "A kormányzó beszéde"};
    // Ten pages, matched to the other languages by position. The gun pages and the first raider
    // page repeat the figures of howToPlay in words and have to change with them.
    t.about = {{
        {"Port Kestrel",
         "Port Kestrel egy sziklás szigeten fekszik messze kint a szürke tengeren, egynapi "
         "hajóútra a szárazföldtől. Mély öble minden szélben menedéket ad, ezért a haditengerészet "
         "bázist épített itt: horgonyzóhelyet a flottának, repülőteret a város mögött, "
         "szárazdokkokat és üzemanyagraktárt.\n"
         "Mintegy négyezer szigetlakó él a domboldali fehér városban."},
        {"A horgonyzóhely",
         "A hullámtörőn belül a nehéz hajók a bójáikon állnak: a csatahajó, a cirkálók és a "
         "rombolók, a mólók mentén szénszállítókkal és tankhajókkal.\n"
         "A kis erőddel és jelzőfénnyel ellátott kőmóló zárja le az öblöt. Ágyúi már a háború "
         "elején is régiek voltak."},
        {"A repülőtér",
         "A Kestrel Fieldet a várostól északra fekvő birkalegelőkből alakították ki. Hat "
         "hangár, egy irányítótorony és egyetlen hosszú kifutó szolgálja a sziget vadászait és "
         "az őrjárat repülőcsónakjait.\n"
         "A toronyból az egész öböl belátható."},
        {"Dokkok és raktár",
         "Az öböl végében áll a szárazdokk két nagy bakdarúja; itt egy megrongált hajót egy "
         "hét alatt rendbe hoznak.\n"
         "Mellettük a raktár tartályai annyi olajat tárolnak, amennyi egy hónapig tengeren "
         "tartja a hajórajt. Az ellenség tudja ezt."},
        {"A géppuska",
         "A géppuska gyorsan fordul az állványán, és másodpercenként tizenöt lövést ad le, "
         "amíg a ravaszt nyomják, egyetlen vízhűtéses csövön át.\n"
         "Négy és fél másodperc folyamatos tűz után túlhevül, és két másodpercre leáll. A "
         "háromfős kezelőszemélyzet a homokzsákok mögötti ládákból adogatja a hevedereket."},
        {"A légvédelmi ágyú",
         "A légvédelmi ágyú két csöve egyszerre tüzel, ugyanolyan gyorsan, mint a géppuska, "
         "és minden lövés megrázza az egész állást. Nagyobbat szól, de úgy talál, mint a "
         "géppuska: egy találat ott, ahová a célkereszt mutat.\n"
         "A töltők kézből adogatják a lövedékeket. Az üres hüvelyek csengve hullanak a betonra."},
        {"Zuhanó- és torpedóbombázók",
         "Minden támadó az ágyúkra zuhan, kiveszi a gépet a zuhanásból és elszáll. A merev "
         "futós zuhanóbombázó zuhan a leggyorsabban és a legmélyebbre, oldalra csúszik, majd a "
         "kivételnél visszalendül.\n"
         "A hosszú üvegkabinos torpedóbombázó és a piros orrú kis kísérővadász "
         "ferdén bukik le, és zuhanás és emelkedés közben is tartja oldalirányú pályáját.\n"
         "Mindegyik egy-hat találatot bír ki. Találd el korán!"},
        {"A bombázók",
         "A kétmotoros bombázó a legnagyobb támadó. Szinte függőlegesen esik a bázisra, és a "
         "leglassabban veszi ki a gépet a zuhanásból és száll el, így marad a legtovább "
         "látható.\n"
         "A nagy középső úszón ülő hidroplán ferdén bukik le, mint a torpedóbombázó. A "
         "többieknek felderít."},
        {"Saját gépeink",
         "A sziget vadászai rövid, zömök együléses gépek, sötétkékek, világos hassal és sárga "
         "gyűrűvel a motorburkolaton. Gyorsan szelik át a kikötőt.\n"
         "A tengeri őrjárat nagy repülőcsónakja világos kékesszürke, sötétkék fedélzettel, és "
         "lassabban repül. Mindkettő lebukik a képbe, majd elszáll. Ne lőj rájuk!"},
        {"A játékról",
         "A játék minden képe, hangja és szava hozzá készült: a sziget, az emberei és a "
         "csatája kitalált.\n"
         "Port Kestrel sosem létezett; valódi személy, hely vagy hajó nem szerepel benne."},
    }};
    // Five pages with the same hours and the same targets for each pair of waves as in the other
    // languages.
    t.history = {{
        {"Hajnal előtt",
         "A támadás reggelén a hajóraj egy hosszú őrjárat után horgonyzott. A legénység fele "
         "a parton volt. A rakparti állásokban az éjszakai őrség teát ivott, és nézte, ahogy "
         "az első fény feljön a dombok mögött."},
        {"A riadó",
         "Hat óra tízkor egy pásztor az északi dombokon repülőgépeket látott, tucatszám, "
         "alacsonyan a tenger felett. A telefonhoz rohant. Négy perccel később felbőgött a "
         "sziréna a kikötői hivatalon, és a tüzérek letépték a ponyvákat az ágyúkról."},
        {"Az első hullámok",
         "Az első két hullámban a zuhanóbombázók a felkelő nap felől csaptak le a "
         "horgonyzóhelyre. A rakparti ágyúk "
         "válaszoltak, és az első támadó égve zuhant az öbölbe a móló mellett. A csatahajót "
         "találat érte, de a felszínen maradt."},
        {"Repülőtér és dokkok",
         "A harmadik és a negyedik hullám a Kestrel Fieldre ment, az ötödik és a hatodik a "
         "raktárra és a dokkokra. Egy "
         "tartály egész nap égett; a bakdaruk állva maradtak. Két vadászunk sértetlenül tért "
         "haza saját ágyúink tüzén át."},
        {"Dél",
         "Délre kiürült az ég. A legénységek hat órán át pihenés nélkül harcoltak. A város "
         "elvesztette a templomtetőt, a repülőtér a hangárjait, de a flotta megmenekült. Aznap "
         "este a hajóraj kifutott."},
    }};
    t.radio = {"Adásban",
               "Három adás a támadás napjáról, a kikötői hivatalban vették fel. Válassz egyet, "
               "és hallgasd meg."};
    // Has to run for this set as well, as the labels are not written out anywhere in the language
    // functions.
    BroadcastLabels(t);
    // The three notes keep the order of the catalogue's broadcasts.
    t.broadcastNotes = {"Rendkívüli hír szakítja félbe a műsort: az első jelentések.",
                        "Egy háztetőről a kikötő felett: egy későbbi hullám, élőben.",
                        "Késő esti hírek a tengeren túlról: újabb támadások várhatók."};
    const onair::Address& addr = onair::TheAddress();
    t.speech = {"A kormányzó beszéde",
                std::string("A támadás estéjén ") + addr.name + " kormányzó a " + addr.place +
                    " épületéből szólt a rádióban a Kestrel-szigetekhez.\n"
                    "\u201eMég mielőtt a nap a dombok fölé ért, a rakpart minden ágyúja tüzelt, "
                    "és a támadókat visszavertük. Nehéz napok jönnek. De Port Kestrel nem "
                    "esik el.\u201d"};
    return t;
}

}  // namespace

// Gives out the finished set for a language number: 0 German, 1 English, 2 American, 3 Dutch, 4
// Hungarian. The reference points into a static array, so it stays valid for the rest of the run
// and callers need not copy the set, which is large.
const Texts& TextsFor(int language) {
    // The array is built once, on the first call, and that call makes all five sets whichever one
    // was asked for. English() runs twice in it, once for its own entry and once inside
    // American(). The recordings' catalogue is read at that moment, so later changes to it would
    // not show. The order of the calls is what gives each language its number.
    static const Texts all[5] = {German(), English(), American(), Dutch(), Hungarian()};
    // A number outside 0 to 4 gets the last set instead of reading past the array: -1 and 5 both
    // give Hungarian, while 2 gives American. A sixth language means changing the array size above
    // as well as both the limit and the fallback index in this line.
    return all[language < 0 || language > 4 ? 4 : language];
}

}  // namespace art
