/*
 * Keeps the open form in one file-wide slot until a press or elapsed time settles it. Presses
 * either edit the stored view or go through Decide, which empties the slot and hands ten digits to
 * the opener's callback. The per-frame tick adds up the time shown and, when no person is expected
 * to answer, sends the configured choice through the same Decide. The module sleeps while the slot
 * is empty, and Open wakes it together with the others registered for that.
 */
#include "platform/services/consent_form_model.h"

#include <algorithm>

#include "platform/engine/debug.h"
#include "platform/engine/engine.h"
#include "platform/engine/time.h"
#include "platform/engine/module_wakers.h"
#include "platform/services/service_settings.h"

namespace tf {
namespace {

struct Form {
  ConsentFormView view;
  ConsentForms::DecidedFn onDecided;
  // How this form answers, read once when it opens so that the frames it is up look up no
  // settings: after `answerAfter` unscaled seconds, in a window only when `answersItself`.
  double answerAfter = 1.5;
  bool answersItself = false;
};

// Main thread only: the form is opened, pressed and ticked from the frame loop. Constant-
// initialised, so that reading it needs no guard.
constinit std::optional<Form> activeForm;
std::optional<Form>& ActiveForm() { return activeForm; }

// Says whether a person can answer through a drawing pass. Reset leaves it alone; it changes only
// through SetPresenterAttached.
bool presenter = false;
// Modules add themselves from their constructors during static initialisation, possibly before
// this file's dynamic initialisers run, so this must be ready at compile time.
constinit ModuleWakers openWakers;

std::string Digits(const std::array<bool, ConsentPurposeCount>& purposes) {
  std::string out;
  for (bool granted : purposes) out += granted ? '1' : '0';
  return out;
}

// The callback is moved out and the slot emptied before the call, so the callback may open another
// form; clearing afterwards would remove that new one. `digits` must not refer to anything inside
// the form, which is gone by the time it is used.
bool Decide(const std::string& digits) {
  auto& form = ActiveForm();
  if (!form) return false;
  ConsentForms::DecidedFn done = std::move(form->onDecided);
  form.reset();
  if (done) done(digits);
  return true;
}

// Clears the slot at start-up and shutdown, so a form left over from one engine run never answers
// in the next.
class ConsentFormModule final : public EngineModule {
 public:
  ConsentFormModule() : EngineModule(901, PhasesOf<ConsentFormModule>()) { openWakers.Add(*this); }
  bool RunsWhilePaused() const override { return true; }
  void Startup() override { ConsentForms::Reset(); }
  void Shutdown() override { ConsentForms::Reset(); }
  void Animation() override {
    // Asleep while no form is up; Open wakes it.
    if (!activeForm) return SleepIfIdle([] { return !activeForm; });
    ConsentForms::Tick(Time::unscaledDeltaTime(), Engine::IsHeadless());
  }
};
ConsentFormModule consentFormModule;

}  // namespace

bool ConsentForms::Open(ConsentFormKind kind, const std::string& purposeConsents, DecidedFn onDecided) {
  auto& form = ActiveForm();
  // The form already up stays untouched, and the refused `onDecided` is never called.
  if (form) return false;
  Form next;
  next.view.kind = kind;
  next.view.title = kind == ConsentFormKind::Consent ? "This app asks for your consent to use your personal data"
                                                     : "Privacy options";
  // "11" switches on purposes 1 and 2 and leaves the other eight off; digits after the tenth are
  // ignored.
  for (int i = 0; i < ConsentPurposeCount; ++i)
    next.view.purposes[i] = i < static_cast<int>(purposeConsents.size()) && purposeConsents[i] == '1';
  next.onDecided = std::move(onDecided);
  next.answerAfter = ServiceSettings::Value<double>("/consent/form/headlessSeconds", 1.5);
  next.answersItself = ServiceSettings::Value<bool>("/consent/form/answerItself", false);
  form = std::move(next);
  // Comes after the form is stored, so a woken module that asks IsOpen finds it.
  openWakers.WakeAll();
  return true;
}

void ConsentForms::WakeOnOpen(EngineModule& module) { openWakers.Add(module); }

bool ConsentForms::IsOpen() { return activeForm.has_value(); }

std::optional<ConsentFormView> ConsentForms::Current() {
  auto& form = ActiveForm();
  if (!form) return std::nullopt;
  return form->view;
}

// Works from either page and disregards how the switches stand.
bool ConsentForms::PressConsent() { return ActiveForm() && Decide(std::string(ConsentPurposeCount, '1')); }

bool ConsentForms::PressDoNotConsent() { return ActiveForm() && Decide(std::string(ConsentPurposeCount, '0')); }

bool ConsentForms::PressManageOptions() {
  auto& form = ActiveForm();
  if (!form || form->view.page != ConsentFormPage::Main) return false;
  form->view.page = ConsentFormPage::ManageOptions;
  return true;
}

bool ConsentForms::TogglePurpose(int index) {
  auto& form = ActiveForm();
  // Switches can be changed only while their page is showing; the bounds check protects the array
  // access below.
  if (!form || form->view.page != ConsentFormPage::ManageOptions || index < 0 || index >= ConsentPurposeCount)
    return false;
  form->view.purposes[index] = !form->view.purposes[index];
  return true;
}

bool ConsentForms::PressConfirmChoices() {
  auto& form = ActiveForm();
  if (!form || form->view.page != ConsentFormPage::ManageOptions) return false;
  // Digits builds a separate string first, because Decide destroys the switches it was read from.
  return Decide(Digits(form->view.purposes));
}

void ConsentForms::Tick(double unscaledSeconds, bool headless) {
  if (ActiveForm()) TickForm(unscaledSeconds, headless);
}

// Relies on Tick's check that a form is up, and dereferences the slot without testing it again.
void ConsentForms::TickForm(double unscaledSeconds, bool headless) {
  auto& form = ActiveForm();
  // Time accumulates even while a person is awaited, so if the presenter detaches after the delay
  // has passed, the next tick answers at once.
  form->view.shownSeconds += unscaledSeconds;
  // Waits for the person only in a window run with a presenter attached and `answersItself` off;
  // any other combination goes on to the timed answer.
  if (!headless && presenter && !form->answersItself) return;
  // Summed frame times can land a hair below the target, such as 1.4999999999 for 1.5; the
  // tolerance keeps that from costing another frame.
  if (form->view.shownSeconds < form->answerAfter - 1e-9) return;
  const std::string choice = ServiceSettings::Value<std::string>("/consent/choice", "accept");
  std::optional<std::string> digits = DigitsForChoice(choice);
  if (!digits) {
    // A person who cannot make sense of the form closes it without consenting.
    Debug::LogWarning("Consent form: unusable /consent/choice \"" + choice +
                      "\" (accept, reject or ten 0/1 digits); answering reject");
    digits = std::string(ConsentPurposeCount, '0');
  }
  Decide(*digits);
}

void ConsentForms::SetPresenterAttached(bool attached) { presenter = attached; }

bool ConsentForms::presenterAttached() { return presenter; }

// Drops the callback uncalled, so whoever opened the form gets no answer.
void ConsentForms::Reset() { ActiveForm().reset(); }

const char* ConsentForms::PurposeName(int index) {
  static const char* const names[ConsentPurposeCount] = {
      "Store and/or access information on a device",
      "Use limited data to select advertising",
      "Create profiles for personalised advertising",
      "Use profiles to select personalised advertising",
      "Create profiles to personalise content",
      "Use profiles to select personalised content",
      "Measure advertising performance",
      "Measure content performance",
      "Understand audiences through statistics or combinations of data from different sources",
      "Develop and improve services",
  };
  return index >= 0 && index < ConsentPurposeCount ? names[index] : "";
}

// Matching is exact and case-sensitive: "1110000000" comes back unchanged, while "Accept" or a
// nine-digit text gives nullopt, which TickForm turns into a refusal of every purpose.
std::optional<std::string> ConsentForms::DigitsForChoice(const std::string& choice) {
  if (choice == "accept") return std::string(ConsentPurposeCount, '1');
  if (choice == "reject") return std::string(ConsentPurposeCount, '0');
  if (choice.size() == ConsentPurposeCount &&
      std::all_of(choice.begin(), choice.end(), [](char c) { return c == '0' || c == '1'; }))
    return choice;
  return std::nullopt;
}

}  // namespace tf
