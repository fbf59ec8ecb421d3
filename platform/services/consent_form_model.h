#pragma once
// The consent form the consent platform stand-in puts on screen: a first page with "Consent",
// "Do not consent" and "Manage options", and an options page with one switch per purpose of the
// IAB transparency-and-consent framework (ten purposes) and "Confirm choices". At most one form
// is up at a time.
//
// The model is the whole truth of the presentation; a drawing pass only paints it. It advances
// once per frame on unscaled time. Headless runs answer on their own after a configured time
// with the configured choice; window runs wait for the person once a drawing pass has said that
// it presents the form (until then nobody could answer it, so they answer like headless runs).
//
// Settings ("consent" section of content/services.json; the timing ones count as they stand
// when a form opens, the choice as it stands when the form answers):
//   /consent/choice               headless answer: "accept", "reject" or ten 0/1 digits, one per
//                                 purpose, as chosen under "Manage options" (default "accept")
//   /consent/form/headlessSeconds unscaled seconds before the headless answer (default 1.5)
//   /consent/form/answerItself    window runs answer as headless ones do (a run that plays
//                                 itself, --autoplay; default false)

#include <array>
#include <functional>
#include <optional>
#include <string>

namespace tf {

class EngineModule;

inline constexpr int ConsentPurposeCount = 10;

enum class ConsentFormKind { Consent, PrivacyOptions };
enum class ConsentFormPage { Main, ManageOptions };

struct ConsentFormView {
  ConsentFormKind kind = ConsentFormKind::Consent;
  ConsentFormPage page = ConsentFormPage::Main;
  /// The switches of the options page, purpose 1 first.
  std::array<bool, ConsentPurposeCount> purposes{};
  double shownSeconds = 0;
  std::string title;
};

class ConsentForms {
 public:
  /// Gets the ten purpose digits the person chose ("1" granted), purpose 1 first.
  using DecidedFn = std::function<void(const std::string& purposeConsents)>;

  /// Puts a form on screen with the options page's switches preset from `purposeConsents`
  /// (missing or non-'1' digits read as off). `onDecided` runs on the main thread once the
  /// person chose. False and nothing shown when a form is already up. Main thread.
  static bool Open(ConsentFormKind kind, const std::string& purposeConsents, DecidedFn onDecided);
  /// The form on screen, if any. Main thread.
  static std::optional<ConsentFormView> Current();
  /// Whether a form is on screen, without copying it. Main thread.
  static bool IsOpen();

  /// "Consent": every purpose granted. False with no form up. Main thread.
  static bool PressConsent();
  /// "Do not consent": every purpose refused. False with no form up. Main thread.
  static bool PressDoNotConsent();
  /// "Manage options": to the options page. False with no form up or already there. Main thread.
  static bool PressManageOptions();
  /// Flips the switch of purpose `index` (0-based) on the options page; false elsewhere or out of
  /// range. Main thread.
  static bool TogglePurpose(int index);
  /// "Confirm choices" on the options page: the switches as they stand. False elsewhere.
  static bool PressConfirmChoices();

  /// Advances the form by `unscaledSeconds`; `headless` selects the automatic answer. The
  /// engine module calls this once per frame. Main thread.
  static void Tick(double unscaledSeconds, bool headless);
  /// A drawing pass tells the model that it puts the form on screen (and routes presses to it),
  /// so window runs wait for the person. Main thread.
  static void SetPresenterAttached(bool attached);
  static bool presenterAttached();
  /// Removes the form without an answer (a fresh engine run). Main thread.
  static void Reset();
  /// Wakes `module` whenever a form opens, so a module that only acts on a form may sleep
  /// while none is up. From the module's constructor (static initialisation).
  static void WakeOnOpen(EngineModule& module);

  /// The short name of purpose `index` (0-based), as the options page lists it; "" out of range.
  static const char* PurposeName(int index);
  /// The ten digits a headless choice setting stands for; nullopt for an unusable one.
  static std::optional<std::string> DigitsForChoice(const std::string& choice);

 private:
  /// Tick's work while a form is up; out of line, so that the frames without one pay one test.
  [[gnu::noinline]] static void TickForm(double unscaledSeconds, bool headless);
};

}  // namespace tf
