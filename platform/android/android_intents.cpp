/*
 * Builds the method tables for the activity, Wi-Fi manager and intent classes and puts them into
 * JavaClassRegistry during static initialisation. A caller reads the picker's action from the
 * manager's static field, constructs an intent whose state stores it, and hands that to
 * startActivity, which reads it back through IntentAction. The lambdas report failure by throwing,
 * and the bridge method that invoked them decides whether that becomes a log line or a
 * JavaException.
 */
#include "platform/android/android_intents.h"

#include <stdexcept>

#include "platform/android/android_java.h"
#include "platform/device/reachability.h"

namespace tf {

namespace {

struct IntentState {
  std::string action;
};

JavaClassDefinition IntentJavaClass() {
  JavaClassDefinition def;
  // Only the action constructor exists here; the others (component, URI) are not used by the app.
  def.construct = [](const JavaArgs& args) -> std::shared_ptr<void> {
    if (args.size() != 1 || !std::holds_alternative<std::string>(args[0]))
      throw std::invalid_argument("new Intent takes one action");
    return std::make_shared<IntentState>(IntentState{std::get<std::string>(args[0])});
  };
  def.methods = {{"getAction", [](AndroidJavaObject& self, const JavaArgs&) -> JavaValue {
                    return IntentAction(self);
                  }}};
  return def;
}

JavaClassDefinition WifiManagerJavaClass() {
  JavaClassDefinition def;
  def.staticFields = {{"ACTION_PICK_WIFI_NETWORK", [] { return JavaValue{std::string(PickWifiNetworkAction)}; }}};
  return def;
}

JavaClassDefinition ActivityJavaClass() {
  JavaClassDefinition def;
  def.methods = {
      {"getSystemService",
       [](AndroidJavaObject&, const JavaArgs& args) -> JavaValue {
         if (args.size() != 1 || !std::holds_alternative<std::string>(args[0]))
           throw std::invalid_argument("getSystemService takes one service name");
         // One service object per process, as the system hands out the same manager each time.
         static const auto wifi = AndroidJavaObject::Wrap(WifiManagerClass, nullptr);
         if (std::get<std::string>(args[0]) == WifiServiceName) return wifi;
         return {};
       }},
      {"startActivity",
       [](AndroidJavaObject&, const JavaArgs& args) -> JavaValue {
         // JavaObject yields nullptr for a value that holds no object, so a wrong argument count,
         // a string and a null reference all end in the same throw below.
         auto intent = args.size() == 1 ? JavaObject(args[0]) : nullptr;
         if (!intent || intent->className() != IntentClass)
           throw std::invalid_argument("startActivity takes one intent");
         const std::string action = IntentAction(*intent);
         // The order of the test matters: the picker is opened by its right-hand side, so an
         // action that does not match throws without opening anything. Reaching the return means
         // that OpenWifiPicker reported success.
         if (action != PickWifiNetworkAction || !Reachability::OpenWifiPicker())
           throw std::runtime_error("no activity found to handle intent { act=" + action + " }");
         return {};
       }},
  };
  return def;
}

const bool registered = [] {
  JavaClassRegistry::Register(IntentClass, std::make_shared<JavaClassDefinition>(IntentJavaClass()));
  JavaClassRegistry::Register(WifiManagerClass, std::make_shared<JavaClassDefinition>(WifiManagerJavaClass()));
  JavaClassRegistry::Register(ActivityClass, std::make_shared<JavaClassDefinition>(ActivityJavaClass()));
  return true;
}();

}  // namespace

// Defined here, beside the activity's class, so that whatever reaches the activity links the
// registration above too.
std::shared_ptr<AndroidJavaObject> CurrentActivity() {
  static const auto activity = AndroidJavaObject::Wrap(ActivityClass, nullptr);
  return activity;
}

std::string IntentAction(const AndroidJavaObject& intent) {
  // The class is compared before the state is read because State casts without checking; another
  // class's state read as IntentState would be undefined behaviour. An intent whose constructor
  // threw passes this test but has null state, hence the check below.
  if (intent.className() != IntentClass) return {};
  const auto* state = intent.State<IntentState>();
  return state ? state->action : std::string();
}

}  // namespace tf
