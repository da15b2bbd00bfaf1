/*
 * Holds the wording of the web pages in four languages and looks it up by key. Language turns
 * whatever a link asks for into one of the four codes; Get then finds the entry for a key and
 * picks the column for that code through IndexOf. Both fall back instead of failing: an unknown
 * language gives English, an unknown key gives the key itself. Callers should pass a request
 * through Language first, because Get compares codes exactly and knows neither regions nor the dk
 * spelling. The table is constant, so lookups need no lock.
 */
#include "platform_server/SiteTexts.h"

#include <array>

namespace platform_server {

namespace {

// One text in all four languages. The views point at string literals, which live as long as the
// program, so an entry owns nothing.
struct Entry {
    std::string_view key;
    // The position is the language: index i here belongs to kLanguages[i], and IndexOf supplies
    // that i. Reordering one list without the other would show texts in the wrong language. An
    // entry with too few texts would still compile and leave the rest empty.
    std::array<std::string_view, 4> text;  // en, da, es, de
};

// Get takes the first entry whose key matches, so keys must be unique; a second entry with the
// same key would not be reached. Neighbouring literals without a comma form one text, so a comma
// lost between two languages would merge them and shift the later ones. password_hint and
// err_short spell out a minimum of 8 characters, so a change of that limit has to be made in these
// texts too.
constexpr Entry kTexts[] = {
    {"language_name", {"English", "Dansk", "Español", "Deutsch"}},
    {"site_title", {"Velmora", "Velmora", "Velmora", "Velmora"}},
    {"index_body",
     {"Here you can create an account for the game or choose a new password.",
      "Her kan du oprette en konto til spillet eller vælge en ny adgangskode.",
      "Aquí puedes crear una cuenta para el juego o elegir una nueva contraseña.",
      "Hier kannst du ein Konto für das Spiel erstellen oder ein neues Passwort festlegen."}},
    {"signup_title", {"Create an account", "Opret en konto", "Crea una cuenta", "Konto erstellen"}},
    {"email", {"E-mail address", "E-mailadresse", "Correo electrónico", "E-Mail-Adresse"}},
    {"password", {"Password", "Adgangskode", "Contraseña", "Passwort"}},
    {"password_again",
     {"Password again", "Gentag adgangskode", "Repite la contraseña", "Passwort wiederholen"}},
    {"password_hint",
     {"At least 8 characters.", "Mindst 8 tegn.", "Al menos 8 caracteres.", "Mindestens 8 Zeichen."}},
    {"display_name",
     {"Display name (optional)", "Visningsnavn (valgfrit)", "Nombre visible (opcional)",
      "Anzeigename (optional)"}},
    {"birth_year", {"Year of birth", "Fødselsår", "Año de nacimiento", "Geburtsjahr"}},
    {"gender", {"Gender", "Køn", "Género", "Geschlecht"}},
    {"choose", {"Choose…", "Vælg…", "Elige…", "Bitte wählen…"}},
    {"create_button", {"Create account", "Opret konto", "Crear cuenta", "Konto erstellen"}},
    {"created_title", {"Account created", "Konto oprettet", "Cuenta creada", "Konto erstellt"}},
    {"created_body",
     {"We have sent you an e-mail to confirm your address. You can go back to the game and sign in.",
      "Vi har sendt dig en e-mail, så du kan bekræfte din adresse. Du kan gå tilbage til spillet og logge "
      "ind.",
      "Te hemos enviado un correo para confirmar tu dirección. Puedes volver al juego e iniciar sesión.",
      "Wir haben dir eine E-Mail geschickt, mit der du deine Adresse bestätigen kannst. Du kannst zum Spiel "
      "zurückkehren und dich anmelden."}},
    {"forgot_title",
     {"Forgot your password?", "Har du glemt din adgangskode?", "¿Has olvidado tu contraseña?",
      "Passwort vergessen?"}},
    {"forgot_body",
     {"Enter your e-mail address and we will send you a link to choose a new password.",
      "Indtast din e-mailadresse, så sender vi dig et link, hvor du kan vælge en ny adgangskode.",
      "Introduce tu dirección de correo electrónico y te enviaremos un enlace para elegir una nueva "
      "contraseña.",
      "Gib deine E-Mail-Adresse ein, dann schicken wir dir einen Link, mit dem du ein neues Passwort "
      "festlegen "
      "kannst."}},
    {"send_button", {"Send link", "Send link", "Enviar enlace", "Link senden"}},
    {"sent_title", {"Check your e-mail", "Tjek din e-mail", "Revisa tu correo", "Schau in dein Postfach"}},
    {"sent_body",
     {"If an account uses this address, we have sent it a link to choose a new password. Please also check "
      "your spam folder.",
      "Hvis en konto bruger denne adresse, har vi sendt den et link til at vælge en ny adgangskode. Se også "
      "i "
      "din spam-mappe.",
      "Si una cuenta usa esta dirección, le hemos enviado un enlace para elegir una nueva contraseña. Revisa "
      "también la carpeta de spam.",
      "Wenn ein Konto diese Adresse verwendet, haben wir dorthin einen Link geschickt, mit dem du ein neues "
      "Passwort festlegen kannst. Schau bitte auch im Spam-Ordner nach."}},
    {"reset_title",
     {"Choose a new password", "Vælg en ny adgangskode", "Elige una nueva contraseña",
      "Neues Passwort festlegen"}},
    {"new_password", {"New password", "Ny adgangskode", "Nueva contraseña", "Neues Passwort"}},
    {"save_button", {"Save password", "Gem adgangskode", "Guardar contraseña", "Passwort speichern"}},
    {"reset_done_title",
     {"Password changed", "Adgangskode ændret", "Contraseña cambiada", "Passwort geändert"}},
    {"reset_done_body",
     {"Your new password works now. You have been signed out everywhere else; sign in again in the game.",
      "Din nye adgangskode virker nu. Du er logget ud alle andre steder; log ind igen i spillet.",
      "Tu nueva contraseña ya funciona. Se ha cerrado tu sesión en todos los demás sitios; vuelve a iniciar "
      "sesión en el juego.",
      "Dein neues Passwort gilt ab sofort. Du wurdest überall sonst abgemeldet; melde dich im Spiel neu "
      "an."}},
    {"link_dead_title",
     {"This link does not work", "Dette link virker ikke", "Este enlace no funciona",
      "Dieser Link funktioniert nicht"}},
    {"link_dead_body",
     {"It has been used already, has expired, or was not copied whole. Ask the game for a new mail.",
      "Det er allerede brugt, er udløbet eller blev ikke kopieret helt. Bed spillet om en ny e-mail.",
      "Ya se ha usado, ha caducado o no se copió entero. Pide al juego un correo nuevo.",
      "Er wurde schon benutzt, ist abgelaufen oder wurde nicht vollständig kopiert. Fordere im Spiel eine "
      "neue "
      "E-Mail an."}},
    {"confirmed_title", {"Thank you", "Tak", "Gracias", "Danke"}},
    {"confirmed_body",
     {"Your e-mail address is confirmed. You can go back to the game.",
      "Din e-mailadresse er bekræftet. Du kan gå tilbage til spillet.",
      "Tu dirección de correo está confirmada. Puedes volver al juego.",
      "Deine E-Mail-Adresse ist bestätigt. Du kannst zum Spiel zurückkehren."}},
    {"err_email",
     {"Please enter a valid e-mail address.", "Indtast en gyldig e-mailadresse.",
      "Introduce una dirección de correo válida.", "Bitte gib eine gültige E-Mail-Adresse ein."}},
    {"err_taken",
     {"An account with this e-mail address exists already.",
      "Der findes allerede en konto med denne e-mailadresse.",
      "Ya existe una cuenta con esta dirección de correo.",
      "Es gibt bereits ein Konto mit dieser E-Mail-Adresse."}},
    {"err_short",
     {"The password must have at least 8 characters.", "Adgangskoden skal have mindst 8 tegn.",
      "La contraseña debe tener al menos 8 caracteres.", "Das Passwort muss mindestens 8 Zeichen haben."}},
    {"err_long",
     {"The password is too long.", "Adgangskoden er for lang.", "La contraseña es demasiado larga.",
      "Das Passwort ist zu lang."}},
    {"err_differ",
     {"The two passwords are not the same.", "De to adgangskoder er ikke ens.",
      "Las dos contraseñas no coinciden.", "Die beiden Passwörter stimmen nicht überein."}},
    {"err_choose",
     {"Please choose your year of birth and your gender.", "Vælg venligst dit fødselsår og dit køn.",
      "Elige tu año de nacimiento y tu género.", "Bitte wähle dein Geburtsjahr und dein Geschlecht."}},
    {"err_field",
     {"Please check your entries.", "Kontroller venligst dine oplysninger.", "Revisa los datos introducidos.",
      "Bitte prüfe deine Angaben."}},
    {"err_busy",
     {"Too many attempts; wait a few minutes and try again.",
      "For mange forsøg; vent et par minutter, og prøv igen.",
      "Demasiados intentos; espera unos minutos y vuelve a intentarlo.",
      "Zu viele Versuche; warte ein paar Minuten und versuche es erneut."}},
    {"forged_title",
     {"This form cannot be sent", "Formularen kan ikke sendes", "No se puede enviar este formulario",
      "Dieses Formular kann nicht gesendet werden"}},
    {"forged_body",
     {"It has expired or came from another site. Open the page again and fill it in there.",
      "Den er udløbet eller kom fra en anden side. Åbn siden igen, og udfyld den der.",
      "Ha caducado o procede de otro sitio. Vuelve a abrir la página y rellénala allí.",
      "Es ist abgelaufen oder stammt von einer anderen Seite. Öffne die Seite erneut und fülle es dort "
      "aus."}},
    {"download_title",
     {"A newer version is ready", "En nyere version er klar", "Hay una versión más nueva",
      "Eine neuere Version ist da"}},
    {"download_body",
     {"This version of the game is no longer available. Please download the newest version: ask the people "
      "who run your study where to get it.",
      "Denne version af spillet er ikke længere tilgængelig. Hent venligst den nyeste version: spørg dem, "
      "der "
      "står for undersøgelsen, hvor du får den.",
      "Esta versión del juego ya no está disponible. Descarga la versión más reciente: pregunta a quienes "
      "dirigen el estudio dónde conseguirla.",
      "Diese Version des Spiels ist nicht mehr verfügbar. Bitte lade die neueste Version herunter: Frag die "
      "Leitung deiner Studie, wo es sie gibt."}},
    {"your_version", {"Your version", "Din version", "Tu versión", "Deine Version"}},
    {"game_version", {"Game version", "Spilversion", "Versión del juego", "Spielversion"}},
    {"not_found_title",
     {"Page not found", "Siden findes ikke", "Página no encontrada", "Seite nicht gefunden"}},
};

// Finds the column of a language code by exact comparison: "es" gives 2, while "ES" and "es-MX"
// match nothing and give 0. The result is a valid index into kLanguages and into the texts of an
// entry, so callers use it without another check.
std::size_t IndexOf(std::string_view language) {
    for (std::size_t i = 0; i < std::size(SiteTexts::kLanguages); ++i)
        if (language == SiteTexts::kLanguages[i]) return i;
    // Index 0 is both English and the answer for an unknown code, so English has to stay first in
    // kLanguages and in the entries.
    return 0;
}

}  // namespace

// Cuts the region off, treats dk as Danish and looks the rest up. "es-MX" has its hyphen at
// position 2, so "es" remains and is found at index 2; without a hyphen the whole text is kept.
// Case matters, so "DA" ends as "en".
std::string SiteTexts::Language(std::string_view requested) {
    // The game's links carry a language with its region ("da-DA"): the language part decides.
    requested = requested.substr(0, requested.find('-'));
    // Some links name Danish by the country, as the game's own toggle does.
    if (requested == "dk") return "da";
    // The answer is taken from kLanguages and not from the request, so text sent by a client does
    // not come back out of this method.
    return kLanguages[IndexOf(requested)];
}

// Searches the table from the top for the key and copies out the text in the column of the
// language. For example, "de" and "password" reach index 3 of that entry and give "Passwort".
// Nothing is escaped here; that is left to the code that puts the text into HTML.
std::string SiteTexts::Get(std::string_view language, std::string_view key) {
    for (const Entry& entry : kTexts)
        if (entry.key == key) return std::string(entry.text[IndexOf(language)]);
    // Reached when no entry has the key. An unknown language does not lead here, since IndexOf has
    // already turned it into English.
    return std::string(key);
}

// Looks up the entry language_name, in which each language is written in itself, so "es" gives
// "Español" whatever the language of the page. An unknown code gives "English", by the same
// fallback as in Get.
std::string SiteTexts::NameOf(std::string_view language) {
    return Get(language, "language_name");
}

}  // namespace platform_server
