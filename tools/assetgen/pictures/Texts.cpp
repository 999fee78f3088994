#include "Texts.h"

#include <utility>
#include <vector>

namespace art {
namespace {

Texts English() {
    Texts t;
    t.folder = "english";
    t.gameTitle = "TALDRIN";
    t.gameSubtitle = "The Guns of Port Kestrel";
    t.startButtons = {"Start Game", "High Scores", "How to Play", "Map", "History", "Quit"};
    t.previous = "Previous";
    t.next = "Next";
    t.back = "Back";
    t.loading = "Man the Guns!";
    t.loadingHint = "Aircraft reported over the hills. Stand by...";
    t.completed = "Wave Beaten Off";
    t.completedHint = "The raiders turn for home. Reload and stand by for the next wave.";
    t.lost = "The Base Has Fallen";
    t.lostHint = "Smoke hangs over the harbour. The guns fall silent.";
    t.howToPlay = {{
        {"Your Post",
         "At dawn the alarm sounds over Port Kestrel. You command the harbour guns on the "
         "quay, and the fleet, the airfield and the dry docks depend on you.\n"
         "Enemy aircraft dive at the base in waves. Every raider that gets away hits the base "
         "and lowers its strength. Hold out until the wave is over and the next one comes. "
         "Six waves, over three parts of the base, decide the day.\n"
         "When the base's strength is gone, the battle is lost."},
        {"Aiming and Firing",
         "Move the mouse to swing the crosshair. The view follows it along the whole "
         "harbour: push to the left or right edge to look along the quay.\n"
         "Hold the crosshair near the top of the view to look up into the sky, near the "
         "bottom to look down at the water.\n"
         "Hold the left mouse button to fire. A shot strikes exactly where the crosshair is, "
         "so lead a diving aircraft a little and keep the button down."},
        {"Two Guns",
         "Press the right mouse button to change between the twin machine gun and the heavy "
         "flak gun. The crew needs a moment to change over.\n"
         "Both guns heat up while they fire. Watch the heat bar on the panel: when it is full "
         "the gun locks until the barrels have cooled. Fire in bursts and let it breathe.\n"
         "The counters show the time left in the wave, your score and the strength of the base."},
        {"Friend or Foe",
         "Not every aircraft is an enemy. Our own fighters and the big flying boat of the "
         "island patrol fly through the harbour too, in their light grey and blue with the "
         "yellow band. Shooting one down costs the base dearly.\n"
         "Every attacker shot down scores 50 points. Smoking aircraft are nearly finished.\n"
         "The best crews are entered on the roll of honour. Good hunting, gunner!"},
    }};
    t.archiveTitle = "The Kestrel Archive";
    t.archiveIntro = "Papers, photographs and recordings from the island's war years.";
    t.archiveEntries = {"About the Base", "The Day of the Raid", "Radio Broadcasts",
                        "The Commodore's Address"};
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
         "The stone mole with its little fort and red and white light closes the bay. Its guns "
         "were old even when the war began."},
        {"The Airfield",
         "Kestrel Field was cut out of the sheep pastures north of the town. Six hangars, a "
         "control tower and a single long runway serve the island's fighter flight and the "
         "patrol flying boats.\n"
         "From the tower one can see the whole bay, and on a clear morning the smoke of ships "
         "far out at sea."},
        {"Docks and Depot",
         "At the head of the bay stand the two great gantry cranes of the dry dock, where a "
         "damaged ship can be lifted clear of the water and mended in a week.\n"
         "Behind them the white tanks of the fuel depot hold enough oil to keep the whole "
         "squadron at sea for a month. The enemy knows it."},
        {"The Machine Gun",
         "The twin machine gun is quick to swing and quick to fire. Its light rounds tear into "
         "a low-flying raider and its long bursts fill the sky with tracer.\n"
         "Fired too long, its barrels glow and the gun must rest. The crew of three keeps the "
         "belts coming from the ammunition boxes behind the sandbags."},
        {"The Flak Gun",
         "The heavy flak gun throws a shell that bursts in a black cloud among the bombers. "
         "It is slower to serve than the machine gun, and every round shakes the whole pit.\n"
         "The loaders pass the shells by hand from the ready racks. The empty cases ring as "
         "they fall onto the concrete."},
        {"The Raiders: Dive and Torpedo",
         "The dive bomber comes first: a stout single-engine aircraft with fixed wheels, "
         "falling almost straight down before it pulls away.\n"
         "The torpedo bomber, with its long glasshouse canopy, comes in low and flat over the "
         "water toward the ships.\n"
         "The escort fighter is small and quick and turns sharply. Hit it early."},
        {"The Raiders: Bombers",
         "The twin-engine level bomber is the largest of the raiders. It flies in a long, "
         "steady line and takes many hits before it breaks up.\n"
         "The floatplane, slow and ugly on its two floats, spots for the others and drops "
         "light bombs on whatever it finds."},
        {"Our Own Aircraft",
         "The island's fighter flight flies short, stubby single-seaters painted light grey "
         "with a yellow band round the fuselage.\n"
         "The big flying boat of the sea patrol is painted blue-grey. It often comes home in "
         "the middle of a raid, low and slow. Hold your fire when you see it."},
        {"The Making of This Game",
         "Every picture, sound, tune and word in this game was made for it: the island, its "
         "people and its battle are all invented.\n"
         "Port Kestrel never existed, and no real person, place, ship or unit is shown. The "
         "story is told in honour of all who stand watch at dawn."},
    }};
    t.history = {{
        {"Before Dawn",
         "On the morning of the raid the squadron lay at anchor, fresh from a long patrol. "
         "Half the crews were ashore. In the gun pits on the quay the night watch drank their "
         "tea and watched the first light come up behind the hills."},
        {"The Alarm",
         "At ten past six a shepherd on the northern hills saw aircraft, dozens of them, low "
         "over the sea. He ran to the telephone at the signal hut. Four minutes later the siren "
         "on the harbour office began to wail, and the gunners tore the covers from their guns."},
        {"The First Wave",
         "The dive bombers came down on the anchorage out of the rising sun. The guns on the "
         "quay answered them, and the first raider fell burning into the bay beside the mole. "
         "The battleship was hit, but her crew fought the fires and she stayed afloat."},
        {"The Airfield and the Docks",
         "The second wave went for Kestrel Field, the third for the fuel depot and the dry "
         "docks. One tank burned all day; the gantry cranes stood. Two of our own fighters got "
         "into the air and came home through the fire of their own guns, unhurt."},
        {"Noon",
         "By noon the sky was empty. The gun crews had fought for six hours without rest. The "
         "town had lost its church roof and the airfield its hangars, but the fleet was saved. "
         "That evening the squadron put to sea, and the islanders lined the quay to cheer it."},
    }};
    t.radio = {"On the Air",
               "Three broadcasts of the day, recorded by the harbour office. Choose one to hear "
               "it."};
    t.broadcasts = {"Harbour Radio", "Island Service", "Fleet News"};
    t.broadcastNotes = {"Morning news, 6.40 am: the first reports of the raid.",
                        "Midday bulletin: the town counts the damage.",
                        "Evening news from the mainland: the squadron sails."};
    t.speech = {"The Commodore's Address",
                "Commodore Orlavent, commander of the island base, spoke to the garrison and "
                "the townsfolk from the steps of the harbour office on the evening after the "
                "raid.\n"
                "\"Today this island was tested, and it held. The fleet is at sea because you "
                "stood at your guns. Let no one say that Port Kestrel was caught asleep.\""};
    return t;
}

Texts German() {
    Texts t;
    t.folder = "german";
    t.gameTitle = "TALDRIN";
    t.gameSubtitle = "Die Gesch\u00fctze von Port Kestrel";
    t.startButtons = {"Spiel starten", "Bestenliste", "Anleitung",
                      "Karte",         "Geschichte",  "Beenden"};
    t.previous = "Vorherige";
    t.next = "N\u00e4chste";
    t.back = "Zur\u00fcck";
    t.loading = "An die Gesch\u00fctze!";
    t.loadingHint = "Flugzeuge \u00fcber den H\u00fcgeln gemeldet. Bereithalten...";
    t.completed = "Angriff abgewehrt";
    t.completedHint = "Die Angreifer drehen ab. Nachladen und auf die n\u00e4chste Welle warten.";
    t.lost = "Der Hafen ist gefallen";
    t.lostHint = "Rauch liegt \u00fcber dem Hafen. Die Gesch\u00fctze schweigen.";
    t.howToPlay = {{
        {"Dein Posten",
         "Im Morgengrauen heulen die Sirenen \u00fcber Port Kestrel. Du f\u00fchrst die "
         "Hafengesch\u00fctze am Kai, und die Flotte, der Flugplatz und die Docks verlassen "
         "sich auf dich.\n"
         "Feindliche Flugzeuge st\u00fcrzen sich in Wellen auf den St\u00fctzpunkt. Jeder "
         "Angreifer, der entkommt, trifft den Hafen und schw\u00e4cht ihn. Halte durch, bis die "
         "Welle vor\u00fcber ist. Sechs Wellen \u00fcber drei Teilen des Hafens entscheiden den "
         "Tag.\n"
         "Ist die St\u00e4rke des St\u00fctzpunkts aufgebraucht, ist die Schlacht verloren."},
        {"Zielen und Feuern",
         "Bewege die Maus, um das Fadenkreuz zu schwenken. Die Ansicht folgt ihm \u00fcber den "
         "ganzen Hafen: am linken oder rechten Rand blickst du den Kai entlang.\n"
         "Halte das Fadenkreuz oben, um in den Himmel zu sehen, unten, um aufs Wasser zu "
         "blicken.\n"
         "Halte die linke Maustaste gedr\u00fcckt, um zu feuern. Ein Schuss trifft genau unter "
         "dem Fadenkreuz: halte bei st\u00fcrzenden Flugzeugen etwas vor."},
        {"Zwei Gesch\u00fctze",
         "Mit der rechten Maustaste wechselst du zwischen dem Zwillings-MG und der schweren "
         "Flak. Die Mannschaft braucht einen Augenblick dazu.\n"
         "Beide Gesch\u00fctze erhitzen sich beim Feuern. Ist die Hitzeanzeige voll, sperrt das "
         "Gesch\u00fctz, bis die L\u00e4ufe abgek\u00fchlt sind. Feuere in kurzen "
         "St\u00f6\u00dfen.\n"
         "Die Z\u00e4hler zeigen die Restzeit der Welle, deine Punkte und die St\u00e4rke des "
         "St\u00fctzpunkts."},
        {"Freund oder Feind",
         "Nicht jedes Flugzeug ist ein Feind. Unsere J\u00e4ger und das gro\u00dfe Flugboot der "
         "Inselwache fliegen ebenfalls \u00fcber den Hafen, hellgrau und blau mit gelbem Band. "
         "Wer eines abschie\u00dft, schadet dem St\u00fctzpunkt schwer.\n"
         "Jeder abgeschossene Angreifer bringt 50 Punkte. Rauchende Flugzeuge sind fast "
         "erledigt.\n"
         "Die besten Mannschaften kommen in die Ehrenliste. Gute Jagd, Kanonier!"},
    }};
    t.archiveTitle = "Das Kestrel-Archiv";
    t.archiveIntro = "Papiere, Bilder und Aufnahmen aus den Kriegsjahren der Insel.";
    t.archiveEntries = {"Der St\u00fctzpunkt", "Der Tag des Angriffs", "Rundfunk", "Die Ansprache"};
    t.about = {{
        {"Port Kestrel",
         "Port Kestrel liegt auf einer felsigen Insel weit drau\u00dfen im grauen Meer, eine "
         "Tagesreise vom Festland. Die tiefe Bucht bietet bei jedem Wind Schutz, und so baute "
         "die Marine hier einen St\u00fctzpunkt: einen Ankerplatz f\u00fcr die Flotte, einen "
         "Flugplatz hinter der Stadt, Trockendocks und ein Tanklager.\n"
         "Etwa viertausend Insulaner leben in der wei\u00dfen Stadt am H\u00fcgel."},
        {"Der Ankerplatz",
         "Hinter der Mole liegen die schweren Schiffe an ihren Bojen: das Schlachtschiff, die "
         "Kreuzer und die Zerst\u00f6rer des Inselgeschwaders, dazu Kohlenschiffe und Tanker an "
         "den Piers.\n"
         "Die steinerne Mole mit dem kleinen Fort und dem rot-wei\u00dfen Leuchtfeuer "
         "schlie\u00dft "
         "die Bucht."},
        {"Der Flugplatz",
         "Kestrel Field wurde aus den Schafweiden n\u00f6rdlich der Stadt geschnitten. Sechs "
         "Hallen, ein Turm und eine lange Startbahn dienen der J\u00e4gerstaffel und den "
         "Flugbooten der Inselwache.\n"
         "Vom Turm sieht man die ganze Bucht."},
        {"Docks und Tanklager",
         "Am Ende der Bucht stehen die zwei gro\u00dfen Portalkr\u00e4ne des Trockendocks, in dem "
         "ein besch\u00e4digtes Schiff in einer Woche repariert werden kann.\n"
         "Dahinter fassen die wei\u00dfen Tanks genug \u00d6l f\u00fcr einen Monat auf See. Der "
         "Feind wei\u00df das."},
        {"Das Maschinengewehr",
         "Das Zwillings-MG schwenkt schnell und feuert schnell. Seine lange Garbe f\u00fcllt den "
         "Himmel mit Leuchtspur.\n"
         "Feuert es zu lange, gl\u00fchen die L\u00e4ufe, und es muss ruhen. Drei Mann halten "
         "die Gurte aus den Munitionskisten hinter den Sands\u00e4cken bereit."},
        {"Die Flak",
         "Die schwere Flak wirft Granaten, die in schwarzen Wolken zwischen den Bombern "
         "platzen. Sie ist langsamer zu bedienen, und jeder Schuss ersch\u00fcttert die ganze "
         "Stellung.\n"
         "Die leeren H\u00fclsen klirren auf den Beton."},
        {"Die Angreifer: Sturz und Torpedo",
         "Zuerst kommt der Sturzkampfbomber mit festem Fahrwerk, der fast senkrecht "
         "herabst\u00fcrzt, bevor er abf\u00e4ngt.\n"
         "Der Torpedobomber mit der langen Kanzel fliegt tief und flach \u00fcbers Wasser auf die "
         "Schiffe zu.\n"
         "Der Begleitj\u00e4ger ist klein, schnell und wendig. Triff ihn fr\u00fch."},
        {"Die Angreifer: Bomber",
         "Der zweimotorige Horizontalbomber ist der gr\u00f6\u00dfte Angreifer. Er fliegt lange "
         "gerade Bahnen und h\u00e4lt viele Treffer aus.\n"
         "Das Wasserflugzeug, langsam auf seinen zwei Schwimmern, sp\u00e4ht f\u00fcr die anderen "
         "und wirft leichte Bomben."},
        {"Unsere Flugzeuge",
         "Die J\u00e4gerstaffel der Insel fliegt kurze, gedrungene Einsitzer, hellgrau mit gelbem "
         "Band um den Rumpf.\n"
         "Das gro\u00dfe Flugboot der Seewache ist blaugrau. Oft kehrt es mitten im Angriff heim, "
         "tief und langsam. Nicht schie\u00dfen!"},
        {"\u00dcber dieses Spiel",
         "Jedes Bild, jeder Klang und jedes Wort dieses Spiels wurde eigens daf\u00fcr gemacht: "
         "die Insel, ihre Menschen und ihre Schlacht sind erfunden.\n"
         "Port Kestrel hat es nie gegeben; keine wirkliche Person, kein Ort und kein Schiff "
         "wird gezeigt."},
    }};
    t.history = {{
        {"Vor der D\u00e4mmerung",
         "Am Morgen des Angriffs lag das Geschwader nach langer Fahrt vor Anker. Die H\u00e4lfte "
         "der Besatzungen war an Land. In den Stellungen am Kai trank die Nachtwache Tee und sah "
         "das erste Licht \u00fcber den H\u00fcgeln."},
        {"Der Alarm",
         "Um zehn nach sechs sah ein Sch\u00e4fer auf den n\u00f6rdlichen H\u00fcgeln Flugzeuge, "
         "Dutzende, tief \u00fcber dem Meer. Er rannte zum Telefon. Vier Minuten sp\u00e4ter "
         "heulte die Sirene am Hafenamt, und die Kanoniere rissen die Planen von den "
         "Gesch\u00fctzen."},
        {"Die erste Welle",
         "Die Sturzbomber kamen aus der aufgehenden Sonne auf den Ankerplatz herab. Die "
         "Gesch\u00fctze am Kai antworteten, und der erste Angreifer fiel brennend neben der Mole "
         "ins Wasser. Das Schlachtschiff wurde getroffen, blieb aber schwimmen."},
        {"Flugplatz und Docks",
         "Die zweite Welle galt dem Flugplatz, die dritte dem Tanklager und den Docks. Ein "
         "Tank brannte den ganzen Tag; die Portalkr\u00e4ne blieben stehen. Zwei unserer "
         "J\u00e4ger "
         "kamen durch das Feuer der eigenen Gesch\u00fctze unversehrt heim."},
        {"Mittag",
         "Zu Mittag war der Himmel leer. Sechs Stunden hatten die Mannschaften ohne Pause "
         "gek\u00e4mpft. Die Stadt hatte ihr Kirchendach verloren, der Flugplatz seine Hallen, "
         "doch die Flotte war gerettet. Am Abend lief das Geschwader aus."},
    }};
    t.radio = {"Im Rundfunk",
               "Drei Sendungen des Tages, vom Hafenamt aufgenommen. W\u00e4hle eine aus."};
    t.broadcasts = {"Hafenfunk", "Inselfunk", "Flottenfunk"};
    t.broadcastNotes = {"Morgennachrichten, 6.40 Uhr: die ersten Meldungen.",
                        "Mittagsbericht: die Stadt z\u00e4hlt die Sch\u00e4den.",
                        "Abendnachrichten vom Festland: das Geschwader l\u00e4uft aus."};
    t.speech = {
        "Die Ansprache des Kommodore",
        "Kommodore Orlavent, Befehlshaber des Inselst\u00fctzpunkts, sprach am Abend nach "
        "dem Angriff von der Treppe des Hafenamts zur Besatzung und zu den B\u00fcrgern.\n"
        "\u201eHeute wurde diese Insel gepr\u00fcft, und sie hat standgehalten. Die Flotte ist "
        "auf See, weil ihr an euren Gesch\u00fctzen standet.\u201c"};
    return t;
}

void Replace(std::string& s, const std::string& a, const std::string& b) {
    for (size_t at = s.find(a); at != std::string::npos; at = s.find(a, at + b.size()))
        s.replace(at, a.size(), b);
}

Texts American() {
    Texts t = English();
    t.folder = "us";
    const std::vector<std::pair<std::string, std::string>> spelling = {{"harbour", "harbor"},
                                                                       {"Harbour", "Harbor"},
                                                                       {"honour", "honor"},
                                                                       {"grey", "gray"},
                                                                       {"6.40 am", "6:40 a.m."}};
    auto fix = [&](std::string& s) {
        for (auto& [a, b] : spelling)
            Replace(s, a, b);
    };
    for (auto* s : {&t.lostHint, &t.loadingHint, &t.completedHint})
        fix(*s);
    for (auto& p : t.howToPlay)
        fix(p.title), fix(p.body);
    for (auto& p : t.about)
        fix(p.title), fix(p.body);
    for (auto& p : t.history)
        fix(p.title), fix(p.body);
    for (auto& s : t.broadcasts)
        fix(s);
    for (auto& s : t.broadcastNotes)
        fix(s);
    fix(t.radio.body);
    fix(t.speech.body);
    return t;
}

// Dutch and Hungarian: translated titles and labels over the English pages.
Texts Dutch() {
    Texts t = English();
    t.folder = "holland";
    t.gameSubtitle = "De kanonnen van Port Kestrel";
    t.startButtons = {"Start spel", "Topscores",    "Speluitleg",
                      "Kaart",      "Geschiedenis", "Afsluiten"};
    t.previous = "Vorige";
    t.next = "Volgende";
    t.back = "Terug";
    t.loading = "Beman de kanonnen!";
    t.loadingHint = "Vliegtuigen boven de heuvels gemeld. Paraat staan...";
    t.completed = "Aanval afgeslagen";
    t.completedHint = "De aanvallers keren om. Herladen en wachten op de volgende golf.";
    t.lost = "De basis is gevallen";
    t.lostHint = "Rook hangt boven de haven. De kanonnen zwijgen.";
    const char* how[] = {"Jouw post", "Richten en vuren", "Twee kanonnen", "Vriend of vijand"};
    for (int i = 0; i < 4; ++i)
        t.howToPlay[i].title = how[i];
    t.archiveTitle = "Het Kestrel-archief";
    t.archiveIntro = "Papieren, foto's en opnamen uit de oorlogsjaren van het eiland.";
    t.archiveEntries = {"Over de basis", "De dag van de aanval", "Radio", "De toespraak"};
    const char* about[] = {"Port Kestrel",
                           "De ankerplaats",
                           "Het vliegveld",
                           "Dokken en depot",
                           "Het machinegeweer",
                           "Het luchtdoelkanon",
                           "Duik- en torpedobommenwerpers",
                           "De bommenwerpers",
                           "Onze eigen vliegtuigen",
                           "Over dit spel"};
    for (int i = 0; i < 10; ++i)
        t.about[i].title = about[i];
    const char* hist[] = {"Voor de dageraad", "Het alarm", "De eerste golf", "Vliegveld en dokken",
                          "Middag"};
    for (int i = 0; i < 5; ++i)
        t.history[i].title = hist[i];
    t.radio.title = "In de uitzending";
    t.broadcasts = {"Havenradio", "Eilandomroep", "Vlootnieuws"};
    t.speech.title = "De toespraak van de commodore";
    return t;
}

Texts Hungarian() {
    Texts t = English();
    t.folder = "ungarn";
    t.gameSubtitle = "Port Kestrel \u00e1gy\u00fai";
    t.startButtons = {"J\u00e1t\u00e9k",  "Legjobbak",          "Le\u00edr\u00e1s",
                      "T\u00e9rk\u00e9p", "T\u00f6rt\u00e9net", "Kil\u00e9p\u00e9s"};
    t.previous = "El\u0151z\u0151";
    t.next = "K\u00f6vetkez\u0151";
    t.back = "Vissza";
    t.loading = "Az \u00e1gy\u00fakhoz!";
    t.loadingHint = "Rep\u00fcl\u0151g\u00e9pek a dombok felett. K\u00e9sz\u00fclj!";
    t.completed = "A t\u00e1mad\u00e1s visszaverve";
    t.completedHint = "A t\u00e1mad\u00f3k visszafordulnak. T\u00f6lts \u00fajra!";
    t.lost = "A b\u00e1zis elesett";
    t.lostHint = "F\u00fcst borul a kik\u00f6t\u0151re. Az \u00e1gy\u00fak elhallgatnak.";
    const char* how[] = {"A posztod", "C\u00e9lz\u00e1s \u00e9s t\u00fcz",
                         "K\u00e9t \u00e1gy\u00fa", "Bar\u00e1t vagy ellens\u00e9g"};
    for (int i = 0; i < 4; ++i)
        t.howToPlay[i].title = how[i];
    t.archiveTitle = "A Kestrel-arch\u00edvum";
    t.archiveIntro =
        "Iratok, k\u00e9pek \u00e9s felv\u00e9telek a sziget h\u00e1bor\u00fas \u00e9veib\u0151l.";
    t.archiveEntries = {"A b\u00e1zisr\u00f3l", "A t\u00e1mad\u00e1s napja",
                        "R\u00e1di\u00f3ad\u00e1sok", "A parancsnok besz\u00e9de"};
    const char* about[] = {"Port Kestrel",
                           "A horgonyz\u00f3hely",
                           "A rep\u00fcl\u0151t\u00e9r",
                           "Dokkok \u00e9s rakt\u00e1r",
                           "A g\u00e9pfegyver",
                           "A l\u00e9gv\u00e9delmi \u00e1gy\u00fa",
                           "Zuhan\u00f3- \u00e9s torped\u00f3bomb\u00e1z\u00f3k",
                           "A bomb\u00e1z\u00f3k",
                           "Saj\u00e1t g\u00e9peink",
                           "A j\u00e1t\u00e9kr\u00f3l"};
    for (int i = 0; i < 10; ++i)
        t.about[i].title = about[i];
    const char* hist[] = {"Hajnal el\u0151tt", "A riad\u00f3", "Az els\u0151 hull\u00e1m",
                          "Rep\u00fcl\u0151t\u00e9r \u00e9s dokkok", "D\u00e9l"};
    for (int i = 0; i < 5; ++i)
        t.history[i].title = hist[i];
    t.radio.title = "Ad\u00e1sban";
    t.broadcasts = {"Kik\u00f6t\u0151i r\u00e1di\u00f3", "Szigeti ad\u00f3", "Flottah\u00edrek"};
    t.speech.title = "A parancsnok besz\u00e9de";
    return t;
}

}  // namespace

const Texts& TextsFor(int language) {
    static const Texts all[5] = {German(), English(), American(), Dutch(), Hungarian()};
    return all[language < 0 || language > 4 ? 4 : language];
}

}  // namespace art
