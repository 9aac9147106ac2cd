// Game objects and components: the lifecycle with activation, templates and Instantiate, and
// destroyed objects reading as none.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "tests/support/EngineTest.h"

namespace tessery::testing {
namespace {

using engine::GameObject;
using engine::IsAlive;
using engine::Ref;
using Log = std::vector<std::string>;

// Writes "<tag> <callback>" for every lifecycle callback it gets.
class Probe : public engine::ComponentBase<Probe> {
public:
    Probe(Log* l, std::string t) : log(l), tag(std::move(t)) {}
    // Borrowed from the fixture and never freed here; it must outlive every callback of the probe.
    Log* log;
    std::string tag;
    // A plain setting that no callback touches; the Instantiate test changes it to see whether a
    // copy takes it over.
    int speed = 1;

    void Awake() override { Write("Awake"); }
    void OnEnable() override { Write("OnEnable"); }
    void OnDisable() override { Write("OnDisable"); }
    void Start() override { Write("Start"); }
    void Update() override { Write("Update"); }
    void OnDestroy() override { Write("OnDestroy"); }

private:
    void Write(const char* what) { log->push_back(tag + " " + what); }
};

// Tests attach probes, step frames and compare the order of callbacks. All probes of a test write
// to one log, so the order between objects can be checked too.
class SceneTest : public EngineTest {
protected:
    Ref<Probe> AddProbe(const Ref<GameObject>& go, std::string tag) {
        return go->AddComponent<Probe>(&log, std::move(tag));
    }
    // What happened since the last call.
    Log Take() { return std::exchange(log, {}); }
    // Probes keep a pointer to this vector, so Take swaps out its contents and leaves the vector
    // itself in place.
    Log log;
};

TEST_F(SceneTest, AComponentOnAnActiveObjectLivesThroughItsWholeLifecycle) {
    auto go = GameObject::Create("go");
    auto p = AddProbe(go, "p");
    // No frame has run yet: on an active object, Awake and OnEnable happen while the component is
    // being added.
    EXPECT_EQ(Take(), (Log{"p Awake", "p OnEnable"}));
    Step();
    // Start waits for the first frame and comes before that frame's Update.
    EXPECT_EQ(Take(), (Log{"p Start", "p Update"}));
    Step();
    EXPECT_EQ(Take(), (Log{"p Update"}));

    p->SetEnabled(false);
    Step();
    EXPECT_EQ(Take(), (Log{"p OnDisable"}));
    p->SetEnabled(true);
    Step();
    // Enabling again brings OnEnable back but not Start, which has already run.
    EXPECT_EQ(Take(), (Log{"p OnEnable", "p Update"}));

    engine::Destroy(go);
    Step();
    EXPECT_EQ(Take(), (Log{"p OnDisable", "p OnDestroy"}));
}

TEST_F(SceneTest, ComponentsUnderAnInactiveParentWaitForActivation) {
    auto parent = GameObject::Create("parent");
    parent->SetActive(false);
    // The child itself is active; only its parent holds it back, which is why activeSelf and
    // activeInHierarchy differ below.
    auto child = GameObject::Create("child", &parent->transform());
    auto p = AddProbe(child, "child");
    Step();
    EXPECT_TRUE(Take().empty()) << "nothing runs under an inactive parent";
    EXPECT_FALSE(child->activeInHierarchy());
    EXPECT_TRUE(child->activeSelf());

    parent->SetActive(true);
    // Read before stepping: SetActive itself wakes the components below it, while Start still
    // waits for a frame.
    EXPECT_EQ(Take(), (Log{"child Awake", "child OnEnable"}));
    Step();
    EXPECT_EQ(Take(), (Log{"child Start", "child Update"}));

    parent->SetActive(false);
    Step();
    EXPECT_EQ(Take(), (Log{"child OnDisable"}));
    parent->SetActive(true);
    Step();
    EXPECT_EQ(Take(), (Log{"child OnEnable", "child Update"})) << "Awake and Start run once";
}

TEST_F(SceneTest, AComponentAddedToAnInactiveObjectAwakesOnlyWhenItIsActivated) {
    auto go = GameObject::Create("go");
    go->SetActive(false);
    auto p = AddProbe(go, "p");
    auto never = AddProbe(go, "never");
    // Destroyed before its first Awake, so it must log nothing, not even OnDestroy, here or after
    // the activation below.
    engine::Destroy(never);
    Step();
    EXPECT_TRUE(Take().empty()) << "a component that never woke is destroyed without callbacks";

    go->SetActive(true);
    Step();
    EXPECT_EQ(Take(), (Log{"p Awake", "p OnEnable", "p Start", "p Update"}));
}

TEST_F(SceneTest, ADisabledComponentAwakesButStartsOnlyOnceEnabled) {
    auto go = GameObject::Create("go");
    go->SetActive(false);
    auto p = AddProbe(go, "p");
    // Disabled before the object is activated. Awake depends on the object being active, whereas
    // OnEnable, Start and Update also need the component to be enabled.
    p->SetEnabled(false);
    go->SetActive(true);
    Step();
    EXPECT_EQ(Take(), (Log{"p Awake"}));
    p->SetEnabled(true);
    Step();
    EXPECT_EQ(Take(), (Log{"p OnEnable", "p Start", "p Update"}));
}

// Settings and references that Instantiate must copy and re-point.
class Wiring : public engine::ComponentBase<Wiring> {
public:
    Ref<Probe> sibling;
    Ref<Probe> inChild;
    Ref<GameObject> outside;
    // Runs on the copy. Map turns a reference into the template into its counterpart in the copy,
    // and returns one that points elsewhere unchanged. A reference left out here would go on
    // pointing into the template.
    void RemapReferences(const engine::CloneMap& map) override {
        sibling = map.Map(sibling);
        inChild = map.Map(inChild);
        outside = map.Map(outside);
    }
};

TEST_F(SceneTest, InstantiateCopiesATemplateThatNeverRunsItself) {
    auto outside = GameObject::Create("outside");
    auto prefab = GameObject::CreateTemplate("Cell");
    prefab->layer = GameObject::kUILayer;
    prefab->transform().SetLocalPosition({3, 4});
    auto probe = AddProbe(prefab, "template");
    probe->speed = 9;
    auto child = GameObject::Create("Label", &prefab->transform());
    auto childProbe = AddProbe(child, "template child");
    auto hidden = GameObject::Create("Hidden", &prefab->transform());
    // An inactive child inside the template, to check that a copy keeps each child's own active
    // flag.
    hidden->SetActive(false);
    auto wiring = prefab->AddComponent<Wiring>();
    // The three references cover the three cases: a component on the same object, one on a child,
    // and an object outside the template.
    wiring->sibling = probe;
    wiring->inChild = childProbe;
    wiring->outside = outside;
    // Two frames, so that neither a late Start nor an Update could go unnoticed.
    Step(2);
    EXPECT_TRUE(Take().empty()) << "a template's components never run";

    auto parent = GameObject::Create("Grid");
    parent->transform().SetLocalPosition({100, 0});
    auto copy = engine::Instantiate(prefab, &parent->transform());
    ASSERT_TRUE(IsAlive(copy));
    EXPECT_EQ(copy->name, "Cell");
    EXPECT_EQ(copy->layer, GameObject::kUILayer);
    EXPECT_EQ(copy->transform().parent(), &parent->transform());
    EXPECT_EQ(copy->transform().LocalPosition(), (engine::Vector3{3, 4}));
    // The copy keeps the template's local position under its new parent: (100, 0) + (3, 4) = (103,
    // 4).
    EXPECT_EQ(copy->transform().Position(), (engine::Vector3{103, 4}));

    auto copyProbe = copy->GetComponent<Probe>();
    ASSERT_TRUE(copyProbe);
    EXPECT_NE(copyProbe, probe);
    EXPECT_EQ(copyProbe->speed, 9);
    auto copyChild = copy->FindChild("Label");
    ASSERT_TRUE(copyChild);
    EXPECT_NE(copyChild, child);
    EXPECT_EQ(copyChild->transform().parent(), &copy->transform());
    ASSERT_TRUE(copy->FindChild("Hidden"));
    EXPECT_FALSE(copy->FindChild("Hidden")->activeSelf());

    auto copyWiring = copy->GetComponent<Wiring>();
    EXPECT_EQ(copyWiring->sibling, copyProbe);
    EXPECT_EQ(copyWiring->inChild, copyChild->GetComponent<Probe>());
    EXPECT_EQ(copyWiring->outside, outside) << "references outside the template stay";
    EXPECT_EQ(wiring->sibling, probe) << "the template keeps its own references";

    // SetLocalPosition and the other set-up log nothing, so these entries come from Instantiate
    // alone. Each object finishes Awake and OnEnable before its child begins.
    EXPECT_EQ(Take(), (Log{"template Awake", "template OnEnable", "template child Awake", "template child OnEnable"}))
        << "the copies wake (they keep the template's tags)";
    Step();
    // Across the whole copy, every Start comes before the first Update.
    EXPECT_EQ(Take(), (Log{"template Start", "template child Start", "template Update", "template child Update"}));
    EXPECT_FALSE(prefab->activeInHierarchy());
    // Still just Label and Hidden: making a copy adds nothing to the template.
    EXPECT_EQ(prefab->transform().childCount(), 2);
}

TEST_F(SceneTest, ADestroyedObjectReadsAsNoneThroughEveryReference) {
    auto go = GameObject::Create("go");
    auto child = GameObject::Create("child", &go->transform());
    auto p = AddProbe(go, "p");
    auto childProbe = AddProbe(child, "c");
    engine::WeakRef<GameObject> weak = go;
    engine::WeakRef<Probe> weakProbe = p;
    // Checked while alive, so that the null further down is known to be a result of the
    // destruction.
    ASSERT_EQ(p->gameObject(), go);

    // Everything below is checked before the next Step, so destruction must be visible at once and
    // not at the end of a frame.
    engine::Destroy(go);
    EXPECT_FALSE(IsAlive(go));
    EXPECT_FALSE(IsAlive(weak));
    EXPECT_EQ(engine::Lock(weak), nullptr);
    EXPECT_FALSE(IsAlive(p));
    EXPECT_EQ(engine::Lock(weakProbe), nullptr);
    // Calling through p is still valid, because the reference keeps the destroyed component's
    // memory.
    EXPECT_EQ(p->gameObject(), nullptr);
    EXPECT_FALSE(IsAlive(child)) << "children go with their parent";
    EXPECT_FALSE(IsAlive(childProbe));
    EXPECT_EQ(childProbe->gameObject(), nullptr);
    EXPECT_EQ(go->GetComponent<Probe>(), nullptr);
    EXPECT_EQ(engine::Scene::Active().Find("go"), nullptr);
    EXPECT_EQ(engine::Scene::Active().Find("child"), nullptr);
    EXPECT_EQ(engine::ToString(go), "null");
    engine::Destroy(go);  // twice is harmless
    Step();
}

TEST_F(SceneTest, ADestroyedComponentIsGoneFromItsLiveObject) {
    auto go = GameObject::Create("go");
    auto p = AddProbe(go, "p");
    engine::Destroy(p);
    EXPECT_TRUE(IsAlive(go));
    EXPECT_EQ(go->GetComponent<Probe>(), nullptr);
    // Drops the entries from creation and destruction, so the next check sees only what the
    // following frame adds.
    Take();
    Step();
    EXPECT_TRUE(Take().empty());
}

// Destroys its target during Update, as a handler that closes a panel does.
class Destroyer : public engine::ComponentBase<Destroyer> {
public:
    Ref<GameObject> target;
    // The target stays set after it is destroyed, so later frames destroy it again, which has no
    // effect.
    void Update() override { engine::Destroy(target); }
};

TEST_F(SceneTest, AnObjectDestroyedDuringUpdateGetsNoFurtherCallbacksThatFrame) {
    // The order of creation matters: first has to update ahead of second, or the log would begin
    // with "second Update".
    auto first = GameObject::Create("first");
    auto second = GameObject::Create("second");
    AddProbe(second, "second");
    // Lets the probe start, so it would be due an Update in the frame under test.
    Step();
    first->AddComponent<Destroyer>()->target = second;
    Take();
    Step();
    EXPECT_EQ(Take(), (Log{"second OnDisable", "second OnDestroy"}));
    EXPECT_FALSE(IsAlive(second));
}

}  // namespace
}  // namespace tessery::testing
