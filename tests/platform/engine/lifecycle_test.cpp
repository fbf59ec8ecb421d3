/*
 * Drives the engine frame by frame and checks which lifecycle hooks run, in what order and in
 * which frame, from creation through enabling, starting and updating to destruction. Small
 * behaviours append a line per hook to one shared journal; a test acts on objects, runs frames,
 * then takes the journal and compares it with an exact list. Because the comparison is exact, a
 * hook that runs twice, late or on the wrong object fails just as a missing one does. Tests take
 * and drop the lines of their own set-up before the step they are about. Later parts cover object
 * order within scenes, unloading, and prefab instances, which must be posed and named before they
 * wake.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/lifecycle.h"
#include "platform/engine/resources.h"
#include "platform/engine/scene.h"
#include "platform/engine/scene_manager.h"
#include "platform/engine/type_registry.h"
#include "tests/support/engine_fixture.h"

namespace tf {
namespace {

// Shared by the behaviours in this file, so lines from different objects fall into one sequence
// and their relative order can be checked.
std::vector<std::string> journal;

// Records every hook it receives as "<object>.<hook>".
class Recorder : public Behaviour {
 public:
  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override { Note("Start"); }
  void Update() override {
    if (recordUpdates) Note("Update");
  }
  void LateUpdate() override {
    if (recordUpdates) Note("LateUpdate");
  }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }
  // Off by default, so that a test about waking or destruction can run frames without a line for
  // each pass. It is registered as a field below so that prefab JSON can switch it on too.
  bool recordUpdates = false;

 private:
  void Note(const char* hook) { journal.push_back(name() + "." + hook); }
};
// The registered name is what the prefab JSON further down uses as a component type.
TF_REGISTER(Recorder, "TestRecorder") {
  type.Base<Behaviour>().Field("recordUpdates", &Recorder::recordUpdates);
}

class LifecycleTest : public testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // The journal outlives a test, so lines left by an earlier one must go before this one
    // records.
    journal.clear();
  }
  // Hands over the lines and leaves the journal empty, so each expectation covers only what
  // happened since the last call.
  std::vector<std::string> Take() { return std::exchange(journal, {}); }
};

using Strings = std::vector<std::string>;

TEST_F(LifecycleTest, AddComponentAwakensAtOnceAndStartsInTheNextFrame) {
  GameObject* a = GameObject::Create("a");
  a->AddComponent<Recorder>()->recordUpdates = true;
  EXPECT_EQ(Take(), (Strings{"a.Awake", "a.OnEnable"}));
  Frames(1);
  EXPECT_EQ(Take(), (Strings{"a.Start", "a.Update", "a.LateUpdate"}));
  Frames(1);
  EXPECT_EQ(Take(), (Strings{"a.Update", "a.LateUpdate"}));
}

// The child is active in itself but not in the hierarchy, and the hierarchy decides: adding a
// component under an inactive parent runs no hook, not even Awake. Activating the parent makes up
// for it at once, without waiting for a frame.
TEST_F(LifecycleTest, InactiveObjectDefersAwakeUntilActivation) {
  GameObject* parent = GameObject::Create("p");
  GameObject* child = GameObject::Create("c");
  child->transform().SetParent(&parent->transform());
  parent->SetActive(false);
  child->AddComponent<Recorder>();
  Frames(2);
  EXPECT_TRUE(Take().empty());
  EXPECT_FALSE(child->activeInHierarchy());
  EXPECT_TRUE(child->activeSelf());

  parent->SetActive(true);
  EXPECT_EQ(Take(), (Strings{"c.Awake", "c.OnEnable"}));
  EXPECT_TRUE(child->activeInHierarchy());
}

TEST_F(LifecycleTest, DeactivationCascadesParentFirstAndReactivationDoesNotAwakeAgain) {
  GameObject* parent = GameObject::Create("p");
  GameObject* child = GameObject::Create("c");
  child->transform().SetParent(&parent->transform());
  parent->AddComponent<Recorder>();
  child->AddComponent<Recorder>();
  // Uses up both Starts here. With recordUpdates off, the frame after the reactivation could only
  // add a line if Start ran a second time.
  Frames(1);
  Take();

  parent->SetActive(false);
  EXPECT_EQ(Take(), (Strings{"p.OnDisable", "c.OnDisable"}));
  parent->SetActive(true);
  EXPECT_EQ(Take(), (Strings{"p.OnEnable", "c.OnEnable"}));
  Frames(1);
  EXPECT_TRUE(Take().empty()) << "Start runs once per behaviour";
}

TEST_F(LifecycleTest, DisabledBehaviourIsAwokenButNotEnabledOrStarted) {
  GameObject* a = GameObject::Create("a");
  // Outside a build, AddComponent would run Awake and OnEnable before SetEnabled(false) could be
  // called. The build holds the hooks back until the behaviour has its final state, and Refresh
  // then runs the ones that are due, here Awake alone.
  Lifecycle::BeginBuild();
  Recorder* r = a->AddComponent<Recorder>();
  r->SetEnabled(false);
  Lifecycle::EndBuild();
  Lifecycle::Refresh(*a);
  Frames(1);
  EXPECT_EQ(Take(), (Strings{"a.Awake"}));
  r->SetEnabled(true);
  Frames(1);
  EXPECT_EQ(Take(), (Strings{"a.OnEnable", "a.Start"}));
}

// Destroying the parent takes the child along. OnDisable reaches the whole tree before the first
// OnDestroy, so the order is not object by object.
TEST_F(LifecycleTest, DestroyHappensAtEndOfFrameAndRefsReadNull) {
  GameObject* a = GameObject::Create("a");
  GameObject* child = GameObject::Create("c");
  child->transform().SetParent(&a->transform());
  a->AddComponent<Recorder>();
  child->AddComponent<Recorder>();
  Ref<GameObject> ref(a), childRef(child);
  Frames(1);
  Take();

  Destroy(a);
  EXPECT_TRUE(ref) << "destruction waits for the end of the frame";
  Frames(1);
  EXPECT_FALSE(ref);
  EXPECT_FALSE(childRef);
  EXPECT_EQ(Take(), (Strings{"a.OnDisable", "c.OnDisable", "a.OnDestroy", "c.OnDestroy"}));
  EXPECT_TRUE(SceneManager::GetActiveScene().objects().empty());
}

TEST_F(LifecycleTest, DelayedDestroyWaitsForGameTime) {
  Ref<GameObject> a(GameObject::Create("a"));
  Destroy(a.get(), 0.5f);
  RunFor(0.45);
  EXPECT_TRUE(a);
  RunFor(0.1);
  EXPECT_FALSE(a);
}

TEST_F(LifecycleTest, DestroyedComponentLeavesItsObject) {
  GameObject* a = GameObject::Create("a");
  Recorder* r = a->AddComponent<Recorder>();
  Ref<Recorder> ref(r);
  Frames(1);
  Take();
  Destroy(r);
  EXPECT_EQ(a->GetComponent<Recorder>(), nullptr) << "a queued component is no longer found";
  Frames(1);
  EXPECT_FALSE(ref);
  EXPECT_EQ(Take(), (Strings{"a.OnDisable", "a.OnDestroy"}));
  // Only one component was added and it is gone; the one left is what the object was created with.
  EXPECT_EQ(a->components().size(), 1u);
}

// The new behaviour wakes inside AddComponent, but Start, Update and even the LateUpdate of the
// running frame are withheld until the next one.
TEST_F(LifecycleTest, BehaviourAddedDuringUpdateStartsNextFrame) {
  class Spawner : public Behaviour {
   public:
    void Update() override {
      if (!spawned) spawned = gameObject().AddComponent<Recorder>();
      spawned->recordUpdates = true;
    }
    Recorder* spawned = nullptr;
  };
  GameObject* a = GameObject::Create("a");
  a->AddComponent<Spawner>();
  Frames(1);
  EXPECT_EQ(Take(), (Strings{"a.Awake", "a.OnEnable"})) << "added mid-Update: nothing more this frame";
  Frames(1);
  EXPECT_EQ(Take(), (Strings{"a.Start", "a.Update", "a.LateUpdate"}));
}

// What an earlier behaviour's Update does to a later one shows in the same pass: the engine
// keeps whether each behaviour runs beside its list entry, and every change must reach it.
TEST_F(LifecycleTest, AnUpdateThatChangesALaterBehaviourTakesEffectInTheSamePass) {
  class Actor : public Behaviour {
   public:
    void Update() override {
      // Empties act before calling it, so the change is made in one frame only and the frame after
      // shows its lasting effect.
      if (act) std::exchange(act, nullptr)();
    }
    std::function<void()> act;
  };
  struct Case {
    const char* name;
    // Applied before the recorded frame, so that the action has a disabled behaviour to switch on.
    bool laterDisabledBefore;
    std::function<void(Recorder& later)> act;
    Strings thisFrame, nextFrame;
  };
  // The action runs in a's Update, ahead of b's turn in the same pass. Disabling b therefore
  // removes its Update from this very frame, and enabling it adds one. A queued Destroy leaves b
  // running to the end of the frame, so its Update and LateUpdate still come before OnDisable.
  // DestroyImmediate is expected to leave no line at all, neither an update nor a closing hook.
  const Case cases[] = {
      {"disable", false, [](Recorder& b) { b.SetEnabled(false); }, {"b.OnDisable"}, {}},
      {"deactivate its object", false, [](Recorder& b) { b.gameObject().SetActive(false); }, {"b.OnDisable"}, {}},
      {"re-enable it", true, [](Recorder& b) { b.SetEnabled(true); },
       {"b.OnEnable", "b.Update", "b.LateUpdate"}, {"b.Update", "b.LateUpdate"}},
      {"disable and re-enable", false, [](Recorder& b) {
         b.SetEnabled(false);
         b.SetEnabled(true);
       },
       {"b.OnDisable", "b.OnEnable", "b.Update", "b.LateUpdate"}, {"b.Update", "b.LateUpdate"}},
      {"destroy its object", false, [](Recorder& b) { Destroy(&b.gameObject()); },
       {"b.Update", "b.LateUpdate", "b.OnDisable", "b.OnDestroy"}, {}},
      {"destroy it at once", false, [](Recorder& b) { Lifecycle::DestroyImmediate(b.gameObject()); }, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameObject* a = GameObject::Create("a");
    Actor* actor = a->AddComponent<Actor>();
    Recorder* later = GameObject::Create("b")->AddComponent<Recorder>();
    later->recordUpdates = true;
    // Gets the Starts out of the way, so they do not mix with the effects of the action.
    Frames(1);
    if (c.laterDisabledBefore) later->SetEnabled(false);
    // Comes after the SetEnabled above so that the OnDisable it causes is dropped with the set-up
    // lines.
    Take();
    actor->act = [&c, later] { c.act(*later); };
    Frames(1);
    EXPECT_EQ(Take(), c.thisFrame);
    Frames(1);
    EXPECT_EQ(Take(), c.nextFrame);
    Destroy(a);
    // Some cases have already destroyed b, so it is looked up again by name instead of through the
    // pointer, which may no longer be valid.
    if (GameObject* b = GameObject::Find("b")) Destroy(b);
    // Flushes the destructions so that the next case finds no old a or b. Their closing lines are
    // dropped by that case's Take.
    Frames(1);
  }
}

// The engine calls a type's own overrider without a virtual lookup, so it must pick the one the
// object's class really has, however the object was made.
class UpdatesAsBase : public Behaviour {
 public:
  // Has no registration, so it can be added by type only; object e covers that route.
  void Update() override { journal.push_back(name() + ".base"); }
};
// Update comes from the middle class and LateUpdate from this one, so the hooks of a single object
// have to be found at two levels.
class InheritsUpdate : public UpdatesAsBase {
 public:
  void LateUpdate() override { journal.push_back(name() + ".late"); }
};
class OverridesAgain : public UpdatesAsBase {
 public:
  void Update() override { journal.push_back(name() + ".derived"); }
};
// Names Behaviour as the base and not UpdatesAsBase, which is not registered. The inherited Update
// must be found all the same.
TF_REGISTER(InheritsUpdate, "TestInheritsUpdate") { type.Base<Behaviour>(); }
TF_REGISTER(OverridesAgain, "TestOverridesAgain") { type.Base<Behaviour>(); }

TEST_F(LifecycleTest, EachBehaviourGetsItsOwnClassesHooksWhetherAddedByTypeOrByName) {
  GameObject::Create("a")->AddComponent<InheritsUpdate>();
  GameObject::Create("b")->AddComponent<OverridesAgain>();
  GameObject::Create("c")->AddComponent("TestInheritsUpdate");
  GameObject::Create("d")->AddComponent("TestOverridesAgain");
  GameObject::Create("e")->AddComponent<UpdatesAsBase>();
  Frames(1);
  // Every Update comes before the first LateUpdate, each pass in creation order. Only a and c have
  // a LateUpdate of their own class.
  EXPECT_EQ(Take(), (Strings{"a.base", "b.derived", "c.base", "d.derived", "e.base", "a.late", "c.late"}));
}

// Whether each behaviour runs is kept as bits, 64 to a word; removing behaviours closes up the
// list and must carry every survivor's state along, across words.
TEST_F(LifecycleTest, UpdatesFollowEachBehavioursStateAfterTheListClosesUp) {
  // Enough for three words: 64 + 64 + 22.
  constexpr int Count = 150;
  std::vector<Recorder*> all;
  for (int i = 0; i < Count; ++i) {
    all.push_back(GameObject::Create("b" + std::to_string(i))->AddComponent<Recorder>());
    all.back()->recordUpdates = true;
  }
  Frames(1);
  // Destroys the 30 multiples of 5 and switches off the 40 other multiples of 3, leaving 120
  // behaviours of which 80 run. Closing up shifts survivors across word borders: b64 has 13
  // destroyed objects before it (b0 to b60), so it moves from place 64 in the second word to place
  // 51 in the first.
  for (int i = 0; i < Count; ++i) {
    if (i % 5 == 0)
      Destroy(&all[i]->gameObject());
    else if (i % 3 == 0)
      all[i]->SetEnabled(false);
  }
  // The destructions happen at the end of this frame, so the next one is the first to run on the
  // shortened list.
  Frames(1);
  Take();
  // Its place has changed from 3 to 2, since b0 is gone; a bit set at the old place would switch
  // on the wrong behaviour.
  all[3]->SetEnabled(true);  // switched back on after the list has closed up
  Frames(1);
  Strings expected;
  // Gives 81 names: the 80 that kept running and b3.
  for (int i = 0; i < Count; ++i)
    if (i % 5 != 0 && (i % 3 != 0 || i == 3)) expected.push_back("b" + std::to_string(i) + ".Update");
  Strings updates;
  // The dot in the suffix matters: "b1.LateUpdate" ends with "Update" but not with ".Update", so
  // only the Update pass is compared.
  for (const std::string& line : Take())
    if (line.ends_with(".Update")) updates.push_back(line);
  EXPECT_EQ(updates, expected);
}

// Mixes one long wait with a shorter one and with a component that goes at the end of the frame,
// so entries leave the queue around the one that stays. The object is due at 0.5 s. The checks
// come at about 0.22 s, 0.47 s and 0.57 s, while the second request alone would have kept it until
// about 0.82 s.
TEST_F(LifecycleTest, ADelayedDestroyKeepsItsTimeWhileOtherDestructionsComeAndGo) {
  Ref<GameObject> later(GameObject::Create("later"));
  Destroy(later.get(), 0.5f);
  Ref<GameObject> soon(GameObject::Create("soon"));
  Destroy(soon.get(), 0.1f);
  Recorder* part = GameObject::Create("host")->AddComponent<Recorder>();
  Frames(1);
  Destroy(part);
  RunFor(0.2);
  EXPECT_FALSE(soon);
  EXPECT_TRUE(later);
  Destroy(later.get(), 0.6f);  // a second, later time does not put the first off
  RunFor(0.25);
  EXPECT_TRUE(later);
  RunFor(0.1);
  EXPECT_FALSE(later);
}

TEST_F(LifecycleTest, AnObjectDestroyedTwiceGoesOnceAtTheEarlierTime) {
  struct Case {
    float first, second;
  };
  for (const Case& c : {Case{0.5f, 0.1f}, Case{0.1f, 0.5f}, Case{0.1f, 0.1f}, Case{0.3f, 0.0f}}) {
    SCOPED_TRACE(::testing::Message() << c.first << " then " << c.second);
    GameObject* o = GameObject::Create("o");
    o->AddComponent<Recorder>();
    Ref<GameObject> ref(o);
    Frames(1);
    Take();
    Destroy(o, c.first);
    Destroy(o, c.second);
    const double due = std::min(c.first, c.second);
    // With a delay of 0 there is no time before the destruction to check, and due - 0.05 would be
    // negative.
    if (due > 0) {
      RunFor(due - 0.05);
      EXPECT_TRUE(ref);
    }
    RunFor(0.1);
    EXPECT_FALSE(ref);
    // Runs past the later of the two times as well, so a second destruction would show as extra
    // lines. For 0.1 then 0.5 the total is 0.05 + 0.1 + 0.6 = 0.75 s.
    RunFor(0.6);
    EXPECT_EQ(Take(), (Strings{"o.OnDisable", "o.OnDestroy"}));
  }
}

// A scene keeps its objects in creation order whatever is destroyed in between, and each
// survivor can still be destroyed or moved to another scene afterwards.
TEST_F(LifecycleTest, ObjectsKeepTheirOrderAcrossDestructionsAndMoves) {
  Scene& scene = SceneManager::GetActiveScene();
  auto names = [](const Scene& s) {
    Strings out;
    for (const auto& o : s.objects()) out.push_back(o->name());
    return out;
  };
  // Of twelve objects o0, o3, o6 and o9 stay and eight go.
  for (int i = 0; i < 12; ++i) GameObject::Create("o" + std::to_string(i));
  Strings expected;
  for (int i = 0; i < 12; ++i) {
    // More than half go in one flush, so the list closes up while they are being released.
    if (i % 3 != 0)
      Destroy(GameObject::Find("o" + std::to_string(i)));
    else
      expected.push_back("o" + std::to_string(i));
  }
  Frames(1);
  EXPECT_EQ(names(scene), expected);

  // Adds, moves and destroys on the list that has just closed up. The new object must land at the
  // end, and o3 and o9 must be taken from the places they hold now, not from those they were
  // created in.
  GameObject::Create("late");
  DontDestroyOnLoad(GameObject::Find("o3"));
  Destroy(GameObject::Find("o9"));
  Frames(1);
  EXPECT_EQ(names(scene), (Strings{"o0", "o6", "late"}));
  EXPECT_EQ(names(SceneManager::PersistentScene()), (Strings{"o3"}));
  // Destroys in an order that differs from the list's own and from both scenes in one flush.
  for (const char* name : {"late", "o0", "o6", "o3"}) Destroy(GameObject::Find(name));
  Frames(1);
  EXPECT_TRUE(scene.objects().empty());
  EXPECT_TRUE(SceneManager::PersistentScene().objects().empty());
}

// Unloading goes root by root in creation order; a dying object's hook still finds the objects
// that wait their turn, and what the hooks create goes too.
TEST_F(LifecycleTest, UnloadingGoesRootByRootAndTakesWhatItsHooksCreate) {
  class Witness : public Behaviour {
   public:
    void OnDestroy() override {
      // The lookup runs while the scene is being taken down. It tells whether c is still waiting
      // or already on its way out, which is why c does not find itself.
      journal.push_back(name() + ".OnDestroy sees c: " + (GameObject::Find("c") ? "yes" : "no"));
      if (name() == "b") GameObject::Create("made")->AddComponent<Recorder>();
    }
  };
  GameObject* a = GameObject::Create("a");
  GameObject* child = GameObject::Create("a1");
  child->transform().SetParent(&a->transform());
  // Elements of a braced list are evaluated left to right, so b is created before c and unloaded
  // before it.
  for (GameObject* o : {a, child, GameObject::Create("b"), GameObject::Create("c")}) o->AddComponent<Witness>();
  Frames(1);
  Take();
  // Unloads the running scene within the call; no frame is needed before the journal is read.
  SceneManager::CreateEmptyScene("next");
  // The child a1 goes with its root, ahead of b. The object made by b's hook wakes at once and
  // joins the end of the line, so it goes after c.
  EXPECT_EQ(Take(), (Strings{"a.OnDestroy sees c: yes", "a1.OnDestroy sees c: yes", "b.OnDestroy sees c: yes",
                             "made.Awake", "made.OnEnable", "c.OnDestroy sees c: no", "made.OnDisable",
                             "made.OnDestroy"}));
  EXPECT_EQ(GameObject::Find("made"), nullptr);
}

TEST_F(LifecycleTest, AStartThatDestroysALaterWaitingBehaviourAtOnceSkipsIt) {
  class Destroyer : public Behaviour {
   public:
    // Runs while b is still waiting for its own Start in the same frame, so the engine must cope
    // with the entry vanishing from under the pass.
    void Start() override { Lifecycle::DestroyImmediate(*victim); }
    GameObject* victim = nullptr;
  };
  Destroyer* first = GameObject::Create("a")->AddComponent<Destroyer>();
  GameObject* b = GameObject::Create("b");
  b->AddComponent<Recorder>()->recordUpdates = true;
  // Early enough although the component is already awake, because Start waits for the first frame.
  first->victim = b;
  Take();
  // The second frame would catch a Start or Update that was merely put off.
  Frames(2);
  EXPECT_TRUE(Take().empty()) << "the destroyed behaviour neither starts nor updates";
  EXPECT_EQ(GameObject::Find("b"), nullptr);
}

TEST_F(LifecycleTest, SurvivorsStayAcrossSceneLoadsAndOthersAreDestroyed) {
  GameObject* keep = GameObject::Create("keep");
  keep->AddComponent<Recorder>();
  DontDestroyOnLoad(keep);
  Ref<GameObject> keepRef(keep);
  Ref<GameObject> drop(GameObject::Create("drop"));
  // Reads the list of scenes that LoadScene below chooses from by name.
  SceneManager::LoadBuildList();
  SceneManager::LoadScene("Empty");
  Frames(1);
  EXPECT_TRUE(keepRef);
  EXPECT_FALSE(drop);
  EXPECT_EQ(SceneManager::GetActiveScene().name(), "Empty");
  SceneManager::ReloadActiveScene();
  Frames(2);
  EXPECT_TRUE(keepRef);
  // Finding the same object by name shows that the survivor was kept and not replaced by a new
  // one.
  EXPECT_EQ(GameObject::Find("keep"), keepRef.get());
}

// Remembers where its object stood when it woke.
class PoseProbe : public Behaviour {
 public:
  // The -1 values match no pose used in the tests, so a hook that never ran cannot pass for a
  // correct one.
  Vector3 atAwake{-1, -1, -1}, atEnable{-1, -1, -1};
  float angleAtAwake = -1;
  void Awake() override {
    atAwake = transform().position();
    angleAtAwake = transform().eulerAngles().z;
  }
  void OnEnable() override { atEnable = transform().position(); }
};
TF_REGISTER(PoseProbe, "TestPoseProbe") { type.Base<Behaviour>(); }

TEST_F(LifecycleTest, InstanceWakesWholeBeforeItStartsAndSkipsWhatIsOff) {
  // Each object stands for one rule. Grand is active itself but sits under the inactive Off, so
  // neither wakes. Quiet has a disabled component on an active object, so it gets Awake and
  // nothing more. The root is called Box here, yet the instance goes by Crate(Clone), and that
  // name must be in place by its first hook.
  const Prefab crate("Tests/Crate", "Crate.json", nlohmann::json::parse(R"({ "objects": [
      { "id": "root", "name": "Box", "components": [ { "type": "TestRecorder", "recordUpdates": true } ] },
      { "id": "kid", "name": "Kid", "parent": "root",
        "components": [ { "type": "TestRecorder", "recordUpdates": true } ] },
      { "id": "off", "name": "Off", "parent": "root", "active": false,
        "components": [ { "type": "TestRecorder", "recordUpdates": true } ] },
      { "id": "grand", "name": "Grand", "parent": "off", "components": [ { "type": "TestRecorder" } ] },
      { "id": "quiet", "name": "Quiet", "parent": "root",
        "components": [ { "type": "TestRecorder", "enabled": false, "recordUpdates": true } ] } ] })"));

  ASSERT_NE(Instantiate(&crate), nullptr);
  EXPECT_EQ(Take(), (Strings{"Crate(Clone).Awake", "Crate(Clone).OnEnable", "Kid.Awake", "Kid.OnEnable",
                             "Quiet.Awake"}))
      << "every active object wakes during Instantiate, already named; inactive ones and their children do not";
  Frames(1);
  EXPECT_EQ(Take(), (Strings{"Crate(Clone).Start", "Kid.Start", "Crate(Clone).Update", "Kid.Update",
                             "Crate(Clone).LateUpdate", "Kid.LateUpdate"}));
}

TEST_F(LifecycleTest, InstanceIsPosedBeforeItWakes) {
  const Prefab crate("Tests/Crate", "Crate.json", nlohmann::json::parse(R"({ "objects": [
      { "id": "root", "name": "Box", "position": [50, 50, 0], "components": [ { "type": "TestPoseProbe" } ] },
      { "id": "lid", "name": "Lid", "parent": "root", "position": [1, 0, 0],
        "components": [ { "type": "TestPoseProbe" } ] } ] })"));

  // The pose given here replaces the root's own position of (50, 50, 0).
  GameObject* made = Instantiate(&crate, Vector3{3, 4, 0}, Quaternion::Euler(0, 0, 90));
  ASSERT_NE(made, nullptr);
  auto* root = made->GetComponent<PoseProbe>();
  auto* lid = made->transform().Find("Lid")->GetComponent<PoseProbe>();
  EXPECT_EQ(root->atAwake, (Vector3{3, 4, 0}));
  EXPECT_EQ(root->atEnable, (Vector3{3, 4, 0}));
  EXPECT_NEAR(root->angleAtAwake, 90, 1e-3);
  // The lid's local (1, 0, 0), turned 90 degrees about z, becomes (0, 1, 0); added to the root's
  // (3, 4, 0) it gives (3, 5, 0). A lid that woke before the root was posed would report a place
  // near (51, 50, 0).
  EXPECT_NEAR(Vector3::Distance(lid->atAwake, Vector3{3, 5, 0}), 0, 1e-5) << "children wake in the posed frame";
}

}  // namespace
}  // namespace tf
