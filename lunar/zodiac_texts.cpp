/*
 * Maps each ZodiacSign to fixed display texts held in five parallel twelve-entry tables and one
 * four-entry element table, all string_views over literals with static storage. Every twelve-entry
 * table is ordered like the enum, Aries first, so one index serves all of them. indexOf reduces
 * the enum's underlying value modulo 12 before any table is read, and the element is then picked
 * by that index modulo 4. Each public getter copies one entry into a new std::string, so callers
 * own what they receive, and the constexpr tables never change.
 */
#include "lunar/zodiac_texts.h"

#include <array>

namespace tidewatch {
namespace {

// Each symbol is followed by U+FE0E so it is drawn as text, not as an emoji.
constexpr std::array<std::string_view, 12> kSignNames = {
    "Aries \u2648\uFE0E",       "Taurus \u2649\uFE0E",    "Gemini \u264A\uFE0E",   "Cancer \u264B\uFE0E",
    "Leo \u264C\uFE0E",         "Virgo \u264D\uFE0E",     "Libra \u264E\uFE0E",    "Scorpio \u264F\uFE0E",
    "Sagittarius \u2650\uFE0E", "Capricorn \u2651\uFE0E", "Aquarius \u2652\uFE0E", "Pisces \u2653\uFE0E",
};

// Each entry opens with a comma and a space so it reads on directly after the sign name. Entry k
// names ordinal k + 1; for example, index 4, Leo, reads fifth. The ordinals stay correct only
// while entries keep the enum's order.
constexpr std::array<std::string_view, 12> kLatin = {
    ", the first sign of the tropical zodiac. Latin, meaning Ram.",
    ", the second sign of the tropical zodiac. Latin, meaning Bull.",
    ", the third sign of the tropical zodiac. Latin, meaning Twins.",
    ", the fourth sign of the tropical zodiac. Latin, meaning Crab.",
    ", the fifth sign of the tropical zodiac. Latin, meaning Lion.",
    ", the sixth sign of the tropical zodiac. Latin, meaning Virgin.",
    ", the seventh sign of the tropical zodiac. Latin, meaning Balance.",
    ", the eighth sign of the tropical zodiac. Latin, meaning Scorpion.",
    ", the ninth sign of the tropical zodiac. Latin, meaning Archer.",
    ", the tenth sign of the tropical zodiac. Latin, meaning Goat-horned.",
    ", the eleventh sign of the tropical zodiac. Latin, meaning Water Bearer.",
    ", the twelfth sign of the tropical zodiac. Latin, meaning Fishes.",
};

// Laid out two per source line but read as one flat array: row r, column c is index 2r + c. So the
// second entry of the third row, index 5, belongs to Virgo. Every entry lists four adjectives and
// ends with a full stop.
constexpr std::array<std::string_view, 12> kTraits = {
    "Eager, dynamic, quick and competitive.",          "Strong, dependable, sensual and creative.",
    "Versatile, expressive, curious and kind.",        "Intuitive, sentimental, compassionate and protective.",
    "Dramatic, outgoing, fiery and self-assured.",     "Practical, loyal, gentle and analytical.",
    "Social, fair-minded, diplomatic and gracious.",   "Passionate, stubborn, resourceful and brave.",
    "Extroverted, optimistic, funny and generous.",    "Serious, independent, disciplined and tenacious.",
    "Deep, imaginative, original and uncompromising.", "Affectionate, empathetic, wise and artistic.",
};

// Fire, earth, air and water in turn round the zodiac.
constexpr std::array<std::string_view, 4> kElementSymbols = {"flame", "globe.americas", "wind", "drop"};

// Each entry begins with its element word in lower case, and those words cycle fire, earth, air,
// water: Aries fire, Taurus earth, Gemini air, Cancer water, then Leo fire again. That cycle
// matches kElementSymbols, which is why getStarSignElement can use index % 4. Reordering either
// table breaks the agreement. An entry spans several adjacent literals, which the language joins
// into one string, and the comments mark where each sign's entry starts.
constexpr std::array<std::string_view, 12> kAstrology = {
    // Aries
    "fire sign. Identified in Egyptian mythology with the god Amon. To the Greeks it was the ram "
    "whose fleece was of gold. The ram carried the boy Phrixus away from danger to Colchis, where "
    "Phrixus offered it to Zeus and hung its golden fleece in a sacred grove, under guard. Jason "
    "later sailed with the Argonauts to win the fleece back, and the ram itself was set among the "
    "stars.",
    // Taurus
    "earth sign. Its representation as a bull comes from a Greek tale in which Zeus took on the "
    "shape of a bull to carry off Europa.",
    // Gemini
    "air sign. It is represented by a set of twins, although Egyptian astrology showed a pair of "
    "goats and Arabian astrology a pair of peacocks. The Greeks saw the twins Castor and Pollux, "
    "brothers so close that they shared immortality. Other pairs linked with the sign are: elder and "
    "young Horus, and Romulus and Remus.",
    // Cancer
    "water sign. Its representation as a crab goes back to the labours of Heracles. While the hero "
    "fought the many-headed Lernaean hydra, a crab came out of the marsh and pinched his foot. He "
    "crushed it, and Hera, who hated Heracles, placed the crab in the heavens as a reward.",
    // Leo
    "fire sign. Its representation as a lion recalls the Nemean lion, which Heracles (Hercules) slew "
    "bare-handed.",
    // Virgo
    "earth sign. It is represented as a young maiden holding a sheaf of wheat, a token of harvest. "
    "The Babylonians linked her to the goddess Ishtar, and the Greeks with Persephone, whose yearly "
    "return from below brings the growing season.",
    // Libra
    "air sign. It is represented by a woman, Astraea, the Roman goddess of justice, who holds a "
    "balance scale in which she weighs up the deeds of all who come.",
    // Scorpio
    "water sign. Its representation as a scorpion comes from Greek myth. The hunter Orion boasted he "
    "would kill every beast on Earth, so the Earth sent a scorpion that stung him to death. In "
    "another tale the beast startled the horses of the Sun when Phaeton drove his father\u2019s chariot, "
    "so that the horses bolted and scorched the land.",
    // Sagittarius
    "fire sign. It is represented either by a centaur or by an archer, drawing a bow and arrow and "
    "aiming it at the heart of the scorpion. The image dates back to the Babylonians, who drew a "
    "winged archer in the 11th century BCE.",
    // Capricorn
    "earth sign. Also called Capricornus and the Goat. It is shown as a creature that is half goat "
    "and half fish. In Greek myth the god Pan, hunted by the monster Typhon, leapt into the Nile to "
    "escape; the part of him underwater became a fish, the part above stayed a goat. Zeus admired "
    "the trick and set the figure among the stars, where it still stands in autumn skies.",
    // Aquarius
    "air sign. Its representation as a man pouring water from a jug links it with rain. In the "
    "ancient Middle East the sun passed through it in the wet season, when floods and rain came, and "
    "the figure was seen as their source.",
    // Pisces
    "water sign. Its representation as two fish tied together comes from a Greek tale. When the "
    "monster Typhon attacked the gods, Aphrodite and her son Eros escaped by changing into fish and "
    "diving into the river, tied with a cord so they wouldn\u2019t be parted.",
};

constexpr std::array<std::string_view, 12> kAstronomy = {
    // Aries
    "Constellation in the northern sky lying between Pisces and Taurus. Its brightest star is Hamal, "
    "magnitude 2.0, an orange giant about 66 light-years away. Some two thousand years ago the sun "
    "stood in Aries at the vernal equinox, so that point on the sky is still called the first point "
    "of Aries. Precession, the slow wobble of the Earth\u2019s axis, has since moved the equinox into "
    "Pisces, yet the old name stays in use. The constellation holds few bright objects, only some "
    "faint galaxies and pairs of stars.",
    // Taurus
    "Constellation lying in the northern sky between Aries and Gemini. Its brightest star is "
    "Aldebaran (Alpha Tauri), the 14th brightest star in the sky, magnitude 0.85. It holds the Crab "
    "Nebula (M1), the remnants of a star which exploded in the year 1054, and two bright open "
    "clusters: the Pleiades and the Hyades.",
    // Gemini
    "Constellation lying in the northern sky between Cancer and Taurus. Its two brightest stars are "
    "Castor and Pollux, named after the twins of myth. Pollux, magnitude 1.15, is the 17th brightest "
    "star in the sky and the brighter of the two, although Castor bears the Greek letter alpha. The "
    "sun stands in Gemini at the summer solstice. The constellation also holds the pulsar Geminga, "
    "among the brightest gamma-ray sources in the sky.",
    // Cancer
    "Constellation lying in the northern sky between Leo and Gemini. It is the faintest of the "
    "constellations of the zodiac. Near its centre lies Praesepe (the Beehive), an open cluster seen "
    "by the naked eye as a misty glow. Its brightest star is Al Tarf (Beta Cancri), magnitude 3.6.",
    // Leo
    "Constellation lying in the northern sky between Cancer and Virgo. Its brightest star is Regulus "
    "(Alpha Leonis), magnitude 1.35. The stars of the lion\u2019s head form a hook in the shape of a "
    "backward question mark, known as the Sickle.",
    // Virgo
    "Constellation lying in the southern sky between Leo and Libra. It is the largest constellation "
    "of the zodiac. Its brightest star is Spica (Alpha Virginis), the 15th brightest star in the "
    "sky, magnitude 1.04. It holds the Virgo cluster of galaxies and the giant elliptical galaxy "
    "Virgo A. Around the pulsar PSR 1257+12 in Virgo the first extrasolar planets were found in "
    "1992, the first worlds known to orbit a star other than the sun.",
    // Libra
    "Constellation in the southern sky lying between Scorpius and Virgo. Its stars once formed the "
    "claws of the scorpion. The brightest star is Zubeneschamali (Beta Librae), magnitude 2.6, whose "
    "name means 'the northern claw'; some observers see a green tint.",
    // Scorpio
    "Constellation lying in the southern sky between Libra and Sagittarius. Its brightest star is "
    "Antares (Alpha Scorpii), a red supergiant and the 15th brightest star in the sky, magnitude "
    "1.1. Its name means 'rival of Ares', after its red colour, which rivals that of Mars. The "
    "constellation also holds Scorpius X-1, the first X-ray source seen outside the solar system and "
    "the strongest in the sky aside from the sun.",
    // Sagittarius
    "Constellation in the southern sky lying between Capricornus and Scorpius. The centre of our "
    "Galaxy lies in Sagittarius, marked by the radio source Sagittarius A*, which holds a black hole "
    "some four million times the mass of the sun. The sun stands in Sagittarius at the winter "
    "solstice. As we look towards the centre of the Milky Way, the constellation is rich in star "
    "clouds, clusters and nebulas, among them the Lagoon Nebula and the Trifid Nebula, both in easy "
    "reach of binoculars. Its brightest star is Kaus Australis (Epsilon Sagittarii), magnitude 1.9, "
    "whose name means 'the southern part of the bow'. Eight of its bright stars form an outline "
    "known as the Teapot, with the Milky Way rising from its spout like steam.",
    // Capricorn
    "Constellation lying in the southern sky between Aquarius and Sagittarius. It is one of the "
    "faintest constellations of the zodiac. Its brightest star is Deneb Algedi, magnitude 2.9. "
    "Astronomers call the constellation Capricornus, while the sign of the zodiac is simply called "
    "Capricorn.",
    // Aquarius
    "Constellation lying in the southern sky between Capricornus and Pisces. Its brightest star is "
    "Sadalmelik, magnitude 3.0, whose name means 'the lucky one of the king'. Its other stars are "
    "mostly dim.",
    // Pisces
    "Constellation in the northern sky between Aries and Aquarius. The vernal equinox, the point "
    "where the sun crosses the celestial equator in March, now lies in Pisces, having drifted there "
    "from Aries. The constellation is large but rather faint. Its brightest star is Eta Piscium, "
    "magnitude 3.6. A ring of faint stars below Pegasus, named the Circlet, marks the head of the "
    "western fish.",
};

// The enum's underlying type is std::int64_t. After the cast, % 12 keeps the index inside the
// tables, so a value past pisces wraps round: 12 reads as Aries and 13 as Taurus. Values 0 to 11
// pass through unchanged.
std::size_t indexOf(ZodiacSign s) { return static_cast<std::size_t>(s) % 12; }

}  // namespace

// Each getter builds a fresh std::string from a view into static data, so the caller may keep or
// modify the result without touching the tables.
std::string getStarSignString(ZodiacSign s) { return std::string(kSignNames[indexOf(s)]); }
// Carries no sign name of its own; it is appended after getStarSignString's text to complete one
// sentence.
std::string getStarSignLatinString(ZodiacSign s) { return std::string(kLatin[indexOf(s)]); }
// The opening element word here always agrees with getStarSignElement for the same sign, through
// the four-step cycle shared with kElementSymbols.
std::string getStarSignAstrologyString(ZodiacSign s) { return std::string(kAstrology[indexOf(s)]); }
// Reads kTraits by the same index as the name, so a reordering of kTraits alone would pair traits
// with the wrong sign.
std::string getStarSignPersonalityTraitsString(ZodiacSign s) { return std::string(kTraits[indexOf(s)]); }
// Independent of the element cycle; it uses the twelve-way index alone.
std::string getStarSignAstronomyString(ZodiacSign s) { return std::string(kAstronomy[indexOf(s)]); }
// The second modulo picks the element: Leo, index 4, gives 4 % 4 = 0, flame; Scorpio, index 7,
// gives 3, drop; Capricorn, index 9, gives 1, globe.americas.
std::string getStarSignElement(ZodiacSign s) { return std::string(kElementSymbols[indexOf(s) % 4]); }

}  // namespace tidewatch
