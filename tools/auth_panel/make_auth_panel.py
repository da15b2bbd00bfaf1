#!/usr/bin/env python3
"""Writes resources/Auth/AuthLoginPanel.json, the sign-in panel, from one place of measures.

Edit the measures here, never the JSON by hand, then from the repository root:

    python3 tools/auth_panel/make_auth_panel.py resources/Auth/AuthLoginPanel.json resources/Auth/Checkmark.json \
        resources/Auth/ConsentForm.json resources/Auth/AuthProfilePanel.json

The test "auth_panel.up_to_date" fails while the committed layout differs from what this writes.

Canvas: the reference resolution is 640 x 720 and CanvasScalerAutomaticMatch fits it inside the
screen (width on a phone in portrait, height on a desktop), so every screen's card, 600 units wide
and at most 680 high, is whole and at the same size on both. The look is the game's: a light blue
room with a counter, white cards outlined in #0b3d44, teal headers, teal and orange buttons with a
drop shadow.
"""
import json
import sys

REFERENCE = [640, 720]
CARD_W = 600
INNER = CARD_W - 60          # width of the card's content column
OUTLINE = "0b3d44"
TEAL = "05717d"
ORANGE = "ec5e38"
INK = "1d3b40"
MUTED = "3d5f64"
FONT = "fonts/DejaVuSans"
ROOT = "AuthLoginPanel"
CHECKMARK_H = 52             # one checkbox row; ConsentFormView::kCheckmarkRowHeight spaces them 58 apart
CHECKMARKS_H = 180           # the rows' area under a form's text: three rows


def rect(anchor_min=(0.5, 0.5), anchor_max=None, pos=(0, 0), size=(0, 0), pivot=(0.5, 0.5)):
    anchor_max = anchor_max or anchor_min
    return {"type": "RectTransform", "fields": {
        "anchorMin": list(anchor_min), "anchorMax": list(anchor_max),
        "anchoredPosition": list(pos), "sizeDelta": list(size), "pivot": list(pivot)}}


FULL = dict(anchor_min=(0, 0), anchor_max=(1, 1))


def obj(name, comps, children=None, active=None):
    o = {"name": name, "layer": "UI"}
    if active is not None:
        o["active"] = active
    o["components"] = comps
    if children:
        o["children"] = children
    return o


def image(color, sprite=None, raycast=False, **extra):
    f = {"color": color, "raycastTarget": raycast}
    if sprite:
        f["sprite"] = sprite
    f.update(extra)
    return {"type": "Image", "fields": f}


def text(value, size, color=INK, align="MiddleCenter", bold=False, min_size=None, **extra):
    f = {"text": value, "font": FONT, "fontSize": size, "color": color, "alignment": align,
         "raycastTarget": False}
    if min_size:
        f.update({"resizeTextForBestFit": True, "resizeTextMinSize": min_size, "resizeTextMaxSize": size})
    if bold:
        f["fontStyle"] = "Bold"
    f.update(extra)
    return {"type": "Text", "fields": f}


def label(name, value, size, pos, box, **kw):
    """A text box centred at `pos` in its card."""
    return obj(name, [rect(pos=pos, size=box), text(value, size, **kw)])


def colors(normal, highlighted, pressed):
    return {"normalColor": normal, "highlightedColor": highlighted, "pressedColor": pressed,
            "selectedColor": normal, "disabledColor": "c8d9db"}


TEAL_BUTTON = colors(TEAL, "04606a", "2f8a94")
ORANGE_BUTTON = colors(ORANGE, "e24627", "f3826d")


def button(base, name, key, pos, width=INNER, height=76, palette=TEAL_BUTTON, style=None, extra=None,
           active=None, size=30, label_color="ffffff", outlined=False):
    """A raised button: a flat face on an outline-coloured shadow, with a bold white label. The
    shadow is the button's own image so that hiding the button hides it too."""
    fields = {"colors": palette, "targetGraphic": base + "/" + name + "/Face"}
    comps = [rect(pos=(pos[0], pos[1] - 3.5), size=(width, height + 7)), image(OUTLINE, raycast=True),
             {"type": "Button", "fields": fields}]
    if style:
        comps.append({"type": "ButtonStyle", "fields": {"type": style}})
    comps += extra or []
    o = obj(name, comps, [
        obj("Face", [rect(**FULL, pos=(0, 3.5), size=(-6, -13) if outlined else (0, -7)), image("ffffff")]),
        obj("Label", [rect(**FULL, pos=(0, 3.5), size=(-24, -7)),
                      text(key, size, color=label_color, bold=True, min_size=18)])], active=active)
    return [o]


def link(name, key, pos, width=INNER, height=44, extra=None, align="MiddleCenter"):
    """A button drawn as underlined text (TextButton colours it and adds the underline)."""
    return obj(name, [rect(pos=pos, size=(width, height)), image("ffffff00", raycast=True),
                      {"type": "Button"}] + (extra or []), [
        obj("Label", [rect(**FULL), text(key, 24, color=INK, align=align, min_size=16)])])


def field(screen_name, name, placeholder, pos, width=INNER, height=64, content="Standard", password=False):
    """A text input: white box in an outline, its text and a muted placeholder."""
    f = {"textComponent": face(screen_name, name, "Face", "Text"),
         "placeholder": face(screen_name, name, "Face", "Placeholder"), "contentType": content}
    if password:
        f["inputType"] = "Password"
    box = obj(name, [rect(pos=pos, size=(width, height)), image(OUTLINE, raycast=False)], [
        obj("Face", [rect(**FULL, size=(-6, -6)), image("ffffff", raycast=True),
                     {"type": "InputField", "fields": f}], [
            obj("Placeholder", [rect(**FULL, size=(-32, -8)),
                                text(placeholder, 26, color="7a9599", align="MiddleLeft", min_size=16,
                                     fontStyle="Italic")]),
            obj("Text", [rect(**FULL, size=(-32, -8)),
                         text("", 26, color=INK, align="MiddleLeft", supportRichText=False)])])])
    return box


def card(height, title, content, y=0):
    """The white card with its teal header band; `content` is placed in the card."""
    header = obj("Header", [rect(anchor_min=(0, 1), anchor_max=(1, 1), pos=(0, 0), size=(0, 88),
                                 pivot=(0.5, 1)), image(TEAL)], [
        obj("Edge", [rect(anchor_min=(0, 0), anchor_max=(1, 0), pos=(0, 0), size=(0, 4),
                          pivot=(0.5, 0)), image(OUTLINE)]),
        obj("Title", [rect(**FULL, pos=(0, 2), size=(-40, -8)),
                      text(title, 36, color="ffffff", bold=True, min_size=22)])])
    return [
        obj("Card Shadow", [rect(pos=(0, y - 10), size=(CARD_W, height)), image(OUTLINE + "4d")]),
        obj("Card", [rect(pos=(0, y), size=(CARD_W, height)), image(OUTLINE)], [
            obj("Face", [rect(**FULL, size=(-8, -8)), image("ffffff")], [header] + content)])]


def screen(name, comps, children):
    return obj(name, [rect(**FULL), {"type": "CanvasGroup", "fields": {"alpha": 0, "interactable": False,
                                                                       "blocksRaycasts": False}}] + comps,
               children)


def P(*parts):
    return "/".join((ROOT,) + parts)


def face(screen_name, *rest):
    return P(screen_name, "Card", "Face", *rest)


def steps(screen_name, y):
    # Filled by the flow with "Step n of m".
    return label("Steps", "", 22, (0, y), (INNER, 30), color=MUTED)


def spinner(name, pos, size, active=None):
    o = obj(name, [rect(pos=pos, size=(size, size)), image("ffffff", sprite="art/auth/load_symbol")])
    if active is not None:
        o["active"] = active
    return o


# ----- screens -------------------------------------------------------------------------------

def welcome():
    h = 640
    emblem = obj("Logo", [rect(pos=(0, 128), size=(160, 160)),
                          image("ffffff", sprite="art/auth/emblem_ring"),
                          {"type": "Logo", "fields": {"logo": face("Welcome", "Logo")}}], [
        obj("Emblem", [rect(**FULL, size=(-16, -16)), image("ffffff", sprite="art/menu/logo")])])
    content = [emblem,
               label("Text", "$WelcomeText", 28, (0, 0), (INNER, 100), min_size=18, horizontalOverflow="Wrap")]
    content += button(face("Welcome"), "LoginButton", "$LoginButton", (0, -110))
    content += button(face("Welcome"), "CreateAccountButton", "$CreateAccountButton", (0, -220), palette=ORANGE_BUTTON)
    W = lambda *r: face("Welcome", *r)
    view = {"type": "WelcomeView", "fields": {
        "loginView": P("Login"), "headerText": W("Header", "Title"),
        "consentIntroView": P("ConsentIntro"), "consentFormView": P("ConsentSteps"), "thankYouView": P("ThankYou"),
        "loginButton": W("LoginButton"), "createAccountButton": W("CreateAccountButton")}}
    return screen("Welcome", [view], card(h, "$WelcomeHeader", content))


def login():
    h = 680
    L = lambda *r: face("Login", *r)
    remember = obj("RememberMe", [rect(pos=(0, 20), size=(INNER, 48))], [
        obj("Toggle", [rect(anchor_min=(0, 0.5), pos=(0, 0), size=(48, 48), pivot=(0, 0.5)),
                       image(OUTLINE, raycast=True),
                       {"type": "Toggle", "fields": {"isOn": True, "graphic": L("RememberMe", "Toggle", "Box", "Tick")}}], [
            obj("Box", [rect(**FULL, size=(-8, -8)), image("ffffff")], [
                obj("Tick", [rect(**FULL, size=(-4, -4)), image("ffffff", sprite="art/auth/tick")])])]),
        obj("Label", [rect(anchor_min=(0, 1), pos=(64, 0), size=(300, 48), pivot=(0, 1)),
                      text("$RememberMe", 26, align="MiddleLeft", min_size=18)]),
        obj("QuestionMark", [rect(anchor_min=(0, 1), pos=(404, -24), size=(44, 44)),
                             image("ffffff", sprite="art/auth/question_mark", raycast=True),
                             {"type": "Button"},
                             {"type": "RememberMeListener", "fields": {"labelTransform": L("RememberMe", "Label")}}])])
    content = [
        label("Status", "", 22, (0, 208), (INNER, 40), min_size=14, horizontalOverflow="Wrap"),
        field("Login", "Email", "$Email", (0, 150), content="EmailAddress"),
        field("Login", "Password", "$Password", (0, 76), content="Password", password=True),
        remember,
    ]
    content += button(face("Login"), "LoginButton", "$LoginButton", (0, -66))
    content += [
        link("ForgotPasswordButton", "$ForgotPasswordButton", (0, -146),
             extra=[{"type": "TextButton", "fields": {"button": L("ForgotPasswordButton"),
                                                      "text": L("ForgotPasswordButton", "Label"),
                                                      "isHyperlink": True}}]),
        link("CreateProfileButton", "$CreateAccountButton", (0, -196),
             extra=[{"type": "TextButton", "fields": {"button": L("CreateProfileButton"),
                                                      "text": L("CreateProfileButton", "Label"),
                                                      "isHyperlink": True}}]),
    ]
    content += button(face("Login"), "BackButton", "$BackButton", (0, -272), width=240, height=60, palette=ORANGE_BUTTON,
                      extra=[{"type": "LoginFlowBackButton", "fields": {"button": L("BackButton")}}], size=26)
    view = {"type": "LoginView", "fields": {
        "headerText": L("Header", "Title"), "statusText": L("Status"),
        "email": L("Email", "Face"), "password": L("Password", "Face"),
        "loginButton": L("LoginButton"), "forgotPasswordButton": L("ForgotPasswordButton"),
        "createProfileButton": L("CreateProfileButton"), "questionMarkButton": L("RememberMe", "QuestionMark"),
        "rememberMeToggle": L("RememberMe", "Toggle"), "backButton": L("BackButton")}}
    return screen("Login", [view], card(h, "$LoginHeader", content))


def create_account():
    h = 680
    half = (INNER - 20) // 2
    x = (half + 20) // 2
    C = lambda *r: face("CreateAccount", *r)
    content = [
        steps("CreateAccount", 222),
        field("CreateAccount", "Email", "$Email", (0, 166), content="EmailAddress"),
        field("CreateAccount", "Password", "$Password", (-x, 90), width=half, content="Password", password=True),
        field("CreateAccount", "ReenterPassword", "$ReenterPassword", (x, 90), width=half, content="Password", password=True),
        field("CreateAccount", "Name", "$Name", (0, 14), content="Name"),
        dropdown(C, "YearOfBirth", (-x, -62), half, "CreateAccountYearDropdown", "YearOfBirth", []),
        # "gender" first: the placeholder that the validation refuses.
        dropdown(C, "Gender", (x, -62), half, "CreateAccountGenderDropdown", "gender",
                 ["gender", "no-tell", "female", "male", "other"]),
        label("Status", "", 22, (0, -120), (INNER, 40), color="c0392b", min_size=14, horizontalOverflow="Wrap"),
    ]
    content += button(face("CreateAccount"), "CreateButton", "$CreateAccountButton", (0, -184))
    content += button(face("CreateAccount"), "BackButton", "$BackButton", (0, -270), width=240, height=60, palette=ORANGE_BUTTON,
                      size=26)
    view = {"type": "CreateAccountView", "fields": {
        "emailField": C("Email", "Face"), "passwordField": C("Password", "Face"),
        "reenterPasswordField": C("ReenterPassword", "Face"), "nameField": C("Name", "Face"),
        "yearOfBirthDropdown": C("YearOfBirth"), "genderDropdown": C("Gender"),
        "stepsText": C("Steps"), "statusText": C("Status"),
        "createButton": C("CreateButton"), "backButton": C("BackButton")}}
    return screen("CreateAccount", [view], card(h, "$CreateAccountHeader", content))


def dropdown(path, name, pos, width, kind, default_key, options, label_path=None, height=64, size=26):
    """A choice box (the engine's Dropdown on the face, its caption the face's label) with the
    localized dropdown `kind` on the box; `label_path` is its view-mode label, if any."""
    fields = {"dropdown": path(name, "Face"), "defaultText": default_key, "options": options}
    if label_path:
        fields["text"] = label_path
    return obj(name, [rect(pos=pos, size=(width, height)), image(OUTLINE), {"type": kind, "fields": fields}], [
        obj("Face", [rect(**FULL, size=(-6, -6)), image("ffffff", raycast=True),
                     {"type": "Dropdown", "fields": {"captionText": path(name, "Face", "Label")}}], [
            obj("Label", [rect(**FULL, pos=(-18, 0), size=(-68, -8)),
                          text("", size, color=INK, align="MiddleLeft", min_size=14)]),
            obj("Arrow", [rect(anchor_min=(1, 0.5), pos=(-28, 0), size=(28, 20)),
                          image("ffffff", sprite="art/auth/arrow_down")])])])


def message():
    h = 600
    M = lambda *r: face("Message", *r)
    content = [
        label("Text", "", 28, (0, 96), (INNER, 260), min_size=16, horizontalOverflow="Wrap"),
        spinner("Loading", (0, -70), 84, active=False),
    ]
    content += button(face("Message"), "LinkButton", "$DownloadGame", (0, -148), style="Default", active=False,
                      label_color=TEAL, outlined=True)
    half = (INNER - 20) // 2
    x = (half + 20) // 2
    content += button(face("Message"), "FirstButton", "$CloseButton", (-x, -236), width=half, style="Close", palette=ORANGE_BUTTON)
    content += button(face("Message"), "SecondButton", "$ContinueButton", (x, -236), width=half, style="Accept", active=False)
    view = {"type": "StatusView", "fields": {
        "messageText": M("Text"), "loadingAnimation": M("Loading"),
        "firstButton": M("FirstButton"), "secondButton": M("SecondButton"), "linkButton": M("LinkButton")}}
    return screen("Message", [view], card(h, "$MessageHeader", content))


def mturk():
    h = 560
    content = [
        label("Explanation", "$MTurkExplanation", 26, (0, 110), (INNER, 120), min_size=16,
              horizontalOverflow="Wrap"),
        field("MTurk", "WorkerId", "$WorkerId", (0, 10)),
        # Two lines: the consent and worker-id messages wrap on a phone.
        label("Status", "", 22, (0, -60), (INNER, 60), min_size=14, horizontalOverflow="Wrap"),
    ]
    content += button(face("MTurk"), "LoginButton", "$LoginButton", (0, -150))
    view = {"type": "MTurkView", "fields": {
        "statusText": face("MTurk", "Status"), "workerIdField": face("MTurk", "WorkerId", "Face"),
        "loginButton": face("MTurk", "LoginButton")}}
    return screen("MTurk", [view], card(h, "$MTurkHeader", content))


def consent_intro():
    h = 600
    content = [
        steps("ConsentIntro", 192),
        label("Body", "$ConsentIntroBody", 28, (0, 50), (INNER, 240), min_size=16, horizontalOverflow="Wrap"),
    ]
    half = (INNER - 20) // 2
    x = (half + 20) // 2
    content += button(face("ConsentIntro"), "BackButton", "$BackButton", (-x, -200), width=half, palette=ORANGE_BUTTON)
    content += button(face("ConsentIntro"), "NextButton", "$NextButton", (x, -200), width=half)
    view = {"type": "ConsentIntroView", "fields": {
        "stepsText": face("ConsentIntro", "Steps"), "backButton": face("ConsentIntro", "BackButton"),
        "nextButton": face("ConsentIntro", "NextButton")}}
    back = {"type": "LoginFlowBackButton", "fields": {"button": face("ConsentIntro", "BackButton")}}
    return screen("ConsentIntro", [view, back], card(h, "$ConsentIntroHeader", content))


def scroll_text(name, screen_name, pos, size):
    """A clipped, scrolling area for a form's text; the form's text goes into Content/Text."""
    path = lambda *r: face(screen_name, name, *r)
    return obj(name, [rect(pos=pos, size=size), image("eef8f7", raycast=True),
                      {"type": "RectMask2D"},
                      {"type": "ScrollRect", "fields": {"content": path("Content"), "viewport": path(),
                                                        "horizontal": False, "vertical": True}}], [
        obj("Content", [rect(anchor_min=(0, 1), anchor_max=(1, 1), size=(0, size[1]), pivot=(0.5, 1))], [
            obj("Text", [rect(**FULL, size=(-28, -20)),
                         text("", 24, align="UpperLeft", horizontalOverflow="Wrap")])])])


def consent_steps():
    h = 680
    content = [
        steps("ConsentSteps", 222),
        scroll_text("Content", "ConsentSteps", (0, 88), (INNER, 226)),
        # One "Auth/Checkmark" per checkbox of the form goes here: room for three rows of two lines.
        obj("Checkmarks", [rect(pos=(0, -125), size=(INNER, CHECKMARKS_H))]),
    ]
    half = (INNER - 20) // 2
    x = (half + 20) // 2
    content += button(face("ConsentSteps"), "BackButton", "$BackButton", (-x, -262), width=half, palette=ORANGE_BUTTON)
    content += button(face("ConsentSteps"), "ConsentButton", "$IConsent", (x, -262), width=half)
    S = lambda *r: face("ConsentSteps", *r)
    view = {"type": "ConsentFormView", "fields": {
        "header": S("Header", "Title"), "content": S("Content", "Content", "Text"), "scrollbar": S("Content"),
        "checkmarkParent": S("Checkmarks"), "consentButton": S("ConsentButton"),
        "consentButtonText": S("ConsentButton", "Label"), "stepsText": S("Steps"), "backButton": S("BackButton")}}
    return screen("ConsentSteps", [view], card(h, "$ConsentFormHeader", content))


def thank_you():
    h = 560
    content = [
        steps("ThankYou", 166),
        obj("Tick", [rect(pos=(0, 96), size=(96, 96)), image("ffffff", sprite="art/auth/done")]),
        label("Body", "$LoginFinalMessage", 28, (0, -30), (INNER, 130), min_size=16, horizontalOverflow="Wrap"),
    ]
    content += button(face("ThankYou"), "PlayButton", "$PlayButton", (0, -170))
    view = {"type": "ThankYouView", "fields": {
        "stepsText": face("ThankYou", "Steps"), "titleText": face("ThankYou", "Header", "Title"),
        "bodyText": face("ThankYou", "Body"), "playButton": face("ThankYou", "PlayButton")}}
    return screen("ThankYou", [view], card(h, "$LoggedIn", content))


def consent():
    # The stand-alone consent form ("Auth/ConsentForm", below) is put on this screen when first needed.
    return screen("Consent", [], [])


FORM_ROOT = "ConsentForm"


def consent_form():
    """The stand-alone consent form: the progress through the forms, the form's text (scrolling),
    its boxes, decline and accept. Paths start at its own root, as in any layout document."""
    h = 680
    F = lambda *r: "/".join((FORM_ROOT, "Card", "Face") + r)
    progress = obj("Progress", [rect(pos=(0, 218), size=(INNER, 20)), image(OUTLINE),
                                # fillColor 2 is the green family; animationCurve 8 is OutCubic.
                                {"type": "ConsentProgressBar", "fields": {"fillColor": 2, "animationCurve": 8,
                                                                          "animationDuration": 0.4}}], [
        obj("Background", [rect(**FULL, size=(-6, -6)), image("f2f4f4")], [
            obj("Fill", [rect(**FULL, pivot=(0, 0.5)), image("55b948")])])])
    scroll = obj("Content", [rect(pos=(0, 80), size=(INNER, 222)), image("eef8f7", raycast=True),
                             {"type": "RectMask2D"},
                             {"type": "ScrollRect", "fields": {"content": F("Content", "Content"),
                                                               "viewport": F("Content"),
                                                               "horizontal": False, "vertical": True}}], [
        obj("Content", [rect(anchor_min=(0, 1), anchor_max=(1, 1), size=(0, 222), pivot=(0.5, 1))], [
            obj("Text", [rect(**FULL, size=(-28, -20)),
                         text("", 24, align="UpperLeft", horizontalOverflow="Wrap")])])])
    content = [progress, scroll, obj("Checkmarks", [rect(pos=(0, -125), size=(INNER, CHECKMARKS_H))])]
    half = (INNER - 20) // 2
    x = (half + 20) // 2
    content += button(F(), "DenyButton", "$DeclineButton", (-x, -262), width=half, palette=ORANGE_BUTTON)
    content += button(F(), "AcceptButton", "$Accept", (x, -262), width=half)
    form = {"type": "ConsentForm", "fields": {
        "header": F("Header", "Title"), "content": F("Content", "Content", "Text"),
        "acceptButton": F("AcceptButton"), "denyButton": F("DenyButton"), "checkmarkParent": F("Checkmarks")}}
    root = obj(FORM_ROOT, [rect(**FULL), form], card(h, "$ConsentFormHeader", content))
    return {"objects": [root]}


def forgot_password():
    h = 560
    F = lambda *r: face("ForgotPassword", *r)
    content = [
        label("Explanation", "$ForgotPasswordExplanation", 26, (0, 110), (INNER, 120), min_size=16,
              horizontalOverflow="Wrap"),
        field("ForgotPassword", "Email", "$Email", (0, 10), content="EmailAddress"),
    ]
    half = (INNER - 20) // 2
    x = (half + 20) // 2
    content += button(face("ForgotPassword"), "BackButton", "$BackButton", (-x, -150), width=half, palette=ORANGE_BUTTON)
    content += button(face("ForgotPassword"), "SendButton", "$SendResetEmailButton", (x, -150), width=half)
    view = {"type": "ForgotPasswordView", "fields": {
        "email": F("Email", "Face"), "sendButton": F("SendButton"), "backButton": F("BackButton")}}
    return screen("ForgotPassword", [view], card(h, "$ForgotPasswordHeader", content))


def languages():
    """The three language toggles, top right above every screen; each is a pill with its code."""
    L = lambda *r: P("Languages", *r)
    pills = []
    for i, (name, code) in enumerate((("English", "EN"), ("Danish", "DA"), ("Spanish", "ES"))):
        pills.append(obj(name, [rect(anchor_min=(0, 0.5), pos=(i * 62, 0), size=(56, 40), pivot=(0, 0.5)),
                                image(OUTLINE, raycast=True),
                                {"type": "Toggle", "fields": {"isOn": False, "graphic": L(name, "On"),
                                                              "group": L()}}], [
            obj("On", [rect(**FULL, size=(-6, -6)), image(TEAL)]),
            obj("Label", [rect(**FULL), text(code, 20, color="ffffff", bold=True)])]))
    return obj("Languages", [rect(anchor_min=(1, 1), pos=(-12, -12), size=(180, 40), pivot=(1, 1)),
                             {"type": "ToggleGroup", "fields": {"allowSwitchOff": False}},
                             {"type": "LanguageChanger", "fields": {
                                 "enToggle": L("English"), "dkToggle": L("Danish"), "esToggle": L("Spanish")}}],
               pills)


def loader():
    return obj("Loader", [rect(**FULL), image(OUTLINE + "99", raycast=True),
                          {"type": "CanvasGroup", "fields": {"alpha": 0, "interactable": False,
                                                             "blocksRaycasts": False}},
                          {"type": "LoaderPanel", "fields": {"canvasGroup": P("Loader")}}], [
        obj("Disc", [rect(pos=(0, 30), size=(160, 160)), image("ffffff", sprite="art/auth/load_disc")]),
        obj("Symbol", [rect(pos=(0, 30), size=(120, 120)), image("ffffff", sprite="art/auth/load_symbol"),
                       {"type": "LoadSymbol", "fields": {"loadSymbol": P("Loader", "Symbol")}}]),
        obj("Text", [rect(pos=(0, -90), size=(INNER, 50)),
                     text("$PleaseWait", 30, color="ffffff", bold=True, min_size=18)])])


def room():
    """The light blue room behind every screen, with the kitchen counter along the bottom."""
    return obj("Room", [rect(**FULL), image("d0fef6", raycast=True)], [
        obj("Counter", [rect(anchor_min=(0, 0), anchor_max=(1, 0), size=(0, 110), pivot=(0.5, 0)),
                        image("a7d5db")], [
            obj("Edge", [rect(anchor_min=(0, 1), anchor_max=(1, 1), size=(0, 14), pivot=(0.5, 1)),
                         image("7db4ba")]),
            obj("Line", [rect(anchor_min=(0, 1), anchor_max=(1, 1), size=(0, 4), pivot=(0.5, 0.5)),
                         image(OUTLINE)])])])


def panel():
    switcher = {
        "loaderPanel": P("Loader"),
        "welcomePanel": P("Welcome"), "loginPanel": P("Login"), "createAccountPanel": P("CreateAccount"),
        "statusPanel": P("Message"), "mainCanvas": P(), "mTurkPanel": P("MTurk"),
        "consentPanel": P("Consent"), "consentIntroPanel": P("ConsentIntro"),
        "consentAccountPanel": P("ConsentSteps"), "consentGamePanel": P("ConsentSteps"),
        "termsOfServicePanel": P("ConsentSteps"), "thankYouPanel": P("ThankYou"),
        "forgotPasswordPanel": P("ForgotPassword")}
    root = obj(ROOT, [
        {"type": "RectTransform", "fields": {}},
        {"type": "Canvas", "fields": {"renderMode": "ScreenSpaceOverlay", "sortingOrder": 40}},
        {"type": "CanvasScaler", "fields": {"uiScaleMode": "ScaleWithScreenSize", "referenceResolution": REFERENCE,
                                            "matchWidthOrHeight": 1}},
        {"type": "CanvasScalerAutomaticMatch", "fields": {"canvasScaler": P()}},
        {"type": "CanvasGroup", "fields": {"alpha": 0, "interactable": False, "blocksRaycasts": False}},
        {"type": "Auth", "fields": {"statusView": P("Message"), "loginView": P("Login")}},
        {"type": "ScreenSwitcher", "fields": switcher},
        {"type": "Localization", "fields": {}},
    ], [room(), welcome(), login(), create_account(), message(), mturk(), consent_intro(), consent_steps(),
        thank_you(), consent(), forgot_password(), languages(), loader()])
    return {"objects": [root]}


def checkmark():
    """One checkbox of a consent form ("Auth/Checkmark"): a row as wide as its parent, 52 high (a
    label of two lines), that toggles wherever it is tapped; the label is rich text."""
    C = lambda *r: "/".join(("Checkmark",) + r)
    root = obj("Checkmark", [
        rect(anchor_min=(0, 1), anchor_max=(1, 1), pos=(0, 0), size=(0, CHECKMARK_H), pivot=(0.5, 1)),
        image("ffffff00", raycast=True),
        {"type": "Toggle", "fields": {"isOn": False, "graphic": C("Box", "Face", "Tick"),
                                      "targetGraphic": C("Box", "Face")}},
    ], [
        obj("Box", [rect(anchor_min=(0, 0.5), pos=(0, 0), size=(36, 36), pivot=(0, 0.5)), image(OUTLINE)], [
            obj("Face", [rect(**FULL, size=(-6, -6)), image("ffffff")], [
                obj("Tick", [rect(**FULL, size=(-2, -2)), image("ffffff", sprite="art/auth/tick")])])]),
        obj("Label", [rect(**FULL, pos=(26, 0), size=(-52, 0)),
                      text("", 22, align="MiddleLeft", min_size=14, horizontalOverflow="Wrap")]),
    ])
    return {"objects": [root]}


# ----- the profile panel ("Auth/AuthProfilePanel") --------------------------------------------

PROFILE = "AuthProfilePanel"
EDUCATION = ["education-primary", "education-secondary", "education-vocational", "education-bachelor",
             "education-master", "education-doctorate"]
EMPLOYMENT = ["employment-student", "employment-employed", "employment-self-employed", "employment-unemployed",
              "employment-retired"]
COUNTRIES = ["country-DK", "country-DE", "country-ES", "country-GB", "country-SE", "country-NO", "country-other"]
ROW_H = 72
COLUMN_W = (INNER - 20) // 2


def PP(*parts):
    return "/".join((PROFILE, "Card", "Face") + parts)


def profile_row(column, name, header, index, editable):
    """One detail: a small header over its value; an editable row also holds its input (hidden
    until editing), as the row's third child."""
    R = lambda *r: PP(column, name, *r)
    children = [
        obj("Header", [rect(anchor_min=(0, 1), anchor_max=(1, 1), size=(0, 24), pivot=(0.5, 1)),
                       text(header, 18, color=MUTED, align="MiddleLeft", min_size=12)]),
        obj("Value", [rect(anchor_min=(0, 0), anchor_max=(1, 0), pos=(0, 2), size=(0, 42), pivot=(0.5, 0)),
                      text("", 24, color=INK, align="MiddleLeft", min_size=12)]),
    ]
    if editable:
        f = {"textComponent": R("Input", "Text"), "placeholder": R("Input", "Placeholder")}
        children.append(obj("Input", [rect(anchor_min=(0, 0), anchor_max=(1, 0), pos=(0, 0), size=(0, 44),
                                           pivot=(0.5, 0)), image(OUTLINE, raycast=True),
                                      {"type": "InputField", "fields": f}], [
            obj("Face", [rect(**FULL, size=(-6, -6)), image("ffffff")]),
            obj("Placeholder", [rect(**FULL, size=(-20, -6)),
                                text("", 22, color="7a9599", align="MiddleLeft", min_size=12, fontStyle="Italic")]),
            obj("Text", [rect(**FULL, size=(-20, -6)),
                         text("", 22, color=INK, align="MiddleLeft", supportRichText=False, min_size=12)])],
                                active=False))
    return obj(name, [rect(anchor_min=(0, 1), anchor_max=(1, 1), pos=(0, -index * ROW_H), size=(0, ROW_H - 6),
                           pivot=(0.5, 1))], children)


def profile_choice(path, name, kind, options, label=None, pos=(0, 0), width=None, anchors=((0, 0), (1, 0))):
    """A dropdown in a row (hidden until editing); its label is the row's value."""
    fields = {"dropdown": path(name), "defaultText": "", "options": options}
    if label:
        fields["text"] = label
    comps = [rect(anchor_min=anchors[0], anchor_max=anchors[1], pos=pos, size=(width or 0, 44), pivot=(0, 0)),
             image(OUTLINE, raycast=True),
             {"type": "Dropdown", "fields": {"captionText": path(name, "Label")}},
             {"type": kind, "fields": fields}]
    return obj(name, comps, [
        obj("Face", [rect(**FULL, size=(-6, -6)), image("ffffff")]),
        obj("Label", [rect(**FULL, pos=(-12, 0), size=(-44, -6)),
                      text("", 20, color=INK, align="MiddleLeft", min_size=12)]),
        obj("Arrow", [rect(anchor_min=(1, 0.5), pos=(-16, 0), size=(20, 14)),
                      image("ffffff", sprite="art/auth/arrow_down")])], active=False)


def profile_dropdown_row(column, name, header, index, kind, options):
    R = lambda *r: PP(column, name, *r)
    row = profile_row(column, name, header, index, False)
    row["children"].append(profile_choice(R, "Dropdown", kind, options, label=R("Value")))
    return row


def birth_row(column, index):
    R = lambda *r: PP(column, "BirthDate", *r)
    row = profile_row(column, "BirthDate", "$BirthDate", index, False)
    # Day and month take two digits, the year four.
    small = 72
    refs = {"dayDropdown": R("Day"), "monthDropdown": R("Month"), "yearDropdown": R("Year")}
    for part, kind, x, width in (("Day", "ProfileDayDropdown", 0, small),
                                 ("Month", "ProfileMonthDropdown", small + 6, small),
                                 ("Year", "ProfileYearDropdown", 2 * (small + 6), COLUMN_W - 2 * (small + 6))):
        d = profile_choice(R, part, kind, [], label=R("Value") if part == "Day" else None, pos=(x, 0),
                           width=width, anchors=((0, 0), (0, 0)))
        d["components"][3]["fields"].update(refs)
        row["children"].append(d)
    return row


def profile_panel():
    h = 680
    left = [("Name", "$Name", True), ("LastName", "$LastName", True), ("DisplayName", "$DisplayName", True),
            ("Email", "$Email", False), ("Postcode", "$Postcode", True), ("City", "$City", True)]
    columns = []
    rows = [profile_row("Left", name, key, i, editable) for i, (name, key, editable) in enumerate(left)]
    columns.append(obj("Left", [rect(anchor_min=(0.5, 1), pos=(-(COLUMN_W + 20) / 2, -104),
                                     size=(COLUMN_W, 6 * ROW_H), pivot=(0.5, 1))], rows))
    right = [birth_row("Right", 0),
             profile_dropdown_row("Right", "Gender", "$gender", 1, "LocalizedDropdown", ["no-tell", "female", "male", "other"]),
             profile_dropdown_row("Right", "Country", "$Country", 2, "LocalizedDropdown", COUNTRIES),
             profile_dropdown_row("Right", "Nationality", "$Nationality", 3, "LocalizedDropdown", COUNTRIES),
             profile_dropdown_row("Right", "Education", "$Education", 4, "LocalizedDropdown", EDUCATION),
             profile_dropdown_row("Right", "Employment", "$Employment", 5, "LocalizedDropdown", EMPLOYMENT)]
    columns.append(obj("Right", [rect(anchor_min=(0.5, 1), pos=((COLUMN_W + 20) / 2, -104),
                                      size=(COLUMN_W, 6 * ROW_H), pivot=(0.5, 1))], right))
    half = (INNER - 20) // 2
    x = (half + 20) // 2
    content = columns
    content += button(PP(), "WebProfileButton", "$OpenWebProfile", (-x, -280), width=half, height=60, size=22,
                      style="Default", label_color=TEAL, outlined=True)
    content += button(PP(), "EditButton", "$EditProfile", (x, -280), width=half, height=60, size=24)
    content += button(PP(), "SaveButton", "$SaveProfile", (x, -280), width=half, height=60, size=24, active=False)
    card_objects = card(h, "$ProfileHeader", content)
    # The card's paths are the profile panel's: rename the sign-in panel's root in them.
    close = obj("CloseButton", [rect(anchor_min=(1, 0.5), pos=(-50, 2), size=(60, 60)), image(OUTLINE, raycast=True),
                                {"type": "Button", "fields": {"colors": ORANGE_BUTTON,
                                                              "targetGraphic": PP("Header", "CloseButton", "Face")}}], [
        obj("Face", [rect(**FULL, size=(-6, -6)), image("ffffff")]),
        obj("Label", [rect(**FULL), text("X", 28, color="ffffff", bold=True)])])
    header = card_objects[1]["children"][0]["children"][0]
    header["children"].append(close)
    L = lambda *r: PP("Left", *r)
    Rt = lambda *r: PP("Right", *r)
    view = {"type": "ProfileView", "fields": {
        "email": L("Email", "Value"), "fullname": L("Name", "Value"), "lastname": L("LastName", "Value"),
        "firstnameHeader": L("Name", "Header"), "lastnameHeader": L("LastName", "Header"),
        "nickname": L("DisplayName", "Value"), "displayname": L("DisplayName", "Value"),
        "postcode": L("Postcode", "Value"), "city": L("City", "Value"),
        "birthdate": Rt("BirthDate", "Value"), "gender": Rt("Gender", "Value"), "country": Rt("Country", "Value"),
        "nationality": Rt("Nationality", "Value"), "education": Rt("Education", "Value"),
        "employment": Rt("Employment", "Value"),
        "postCodeInput": L("Postcode", "Input"), "displayNameInput": L("DisplayName", "Input"),
        "cityInput": L("City", "Input"), "firstNameInput": L("Name", "Input"), "lastNameInput": L("LastName", "Input"),
        "genderDrop": Rt("Gender", "Dropdown"), "educationDrop": Rt("Education", "Dropdown"),
        "employmentDrop": Rt("Employment", "Dropdown"), "countriesDrop": Rt("Country", "Dropdown"),
        "nationalityDrop": Rt("Nationality", "Dropdown"),
        "dayDrop": Rt("BirthDate", "Day"), "monthDrop": Rt("BirthDate", "Month"), "yearDrop": Rt("BirthDate", "Year"),
        "closeButton": PP("Header", "CloseButton"), "profileButton": PP("WebProfileButton"),
        "editProfileButton": PP("EditButton"), "saveProfileButton": PP("SaveButton"),
        "columnLeft": L(), "columnRight": Rt(), "canvasGroup": PROFILE, "loaderPanel": PROFILE + "/Loader"}}
    loader_obj = loader()
    root = obj(PROFILE, [
        {"type": "RectTransform", "fields": {}},
        {"type": "Canvas", "fields": {"renderMode": "ScreenSpaceOverlay", "sortingOrder": 45}},
        {"type": "CanvasScaler", "fields": {"uiScaleMode": "ScaleWithScreenSize", "referenceResolution": REFERENCE,
                                            "matchWidthOrHeight": 1}},
        {"type": "CanvasScalerAutomaticMatch", "fields": {"canvasScaler": PROFILE}},
        {"type": "CanvasGroup", "fields": {"alpha": 0, "interactable": False, "blocksRaycasts": False}},
        view,
        {"type": "Localization", "fields": {}},
    ], [obj("Dim", [rect(**FULL), image(OUTLINE + "b3", raycast=True)])] + card_objects + [loader_obj])
    return json.loads(json.dumps({"objects": [root]}).replace('"' + ROOT + '/Loader', '"' + PROFILE + '/Loader'))


def write(document, path):
    with open(path, "w", encoding="utf-8") as out:
        json.dump(document, out, indent=1, ensure_ascii=False)
        out.write("\n")


def main():
    if len(sys.argv) not in (2, 3, 4, 5):
        sys.exit("usage: make_auth_panel.py PANEL.json [CHECKMARK.json [CONSENTFORM.json [PROFILE.json]]]")
    write(panel(), sys.argv[1])
    if len(sys.argv) >= 3:
        write(checkmark(), sys.argv[2])
    if len(sys.argv) >= 4:
        write(consent_form(), sys.argv[3])
    if len(sys.argv) == 5:
        write(profile_panel(), sys.argv[4])


if __name__ == "__main__":
    main()
