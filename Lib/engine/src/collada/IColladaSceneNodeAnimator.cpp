/*
 * Connects animation channels to the values they drive in a scene, and fires timed events as the
 * timeline moves. onBind stores the root and calls forceBind, which turns each channel's name and
 * type into a pointer and hands it to the derived class through setTarget; onUnbind and
 * forceUnbindAll set those pointers back to null before their owners go. Separately, updateTime
 * steps the timeline and passes the stretch of time it covered to CEventsManager::deliver, which
 * calls the handler for the events inside it.
 */
#include "IColladaSceneNodeAnimator.h"

#include "CColladaLightSceneNode.h"
#include "CColladaMaterial.h"
#include "CColladaMorphingMesh.h"
#include "CColladaParticleSystemSceneNode.h"
#include "CResFileManager.h"
#include "CRootSceneNode.h"
#include "CTextNumbers.h"
#include "ISceneNode.h"
#include "SColladaRecords.h"
#include "os.h"

#include <cstring>
#include <unordered_map>

namespace zoz {
namespace collada {

namespace {

// Two nulls do not match, so a track without a channel is not taken for a node without a UID.
bool sameName(const c8* a, const c8* b) { return a && b && std::strcmp(a, b) == 0; }

/// The particle parameter a channel type drives, or null for other types.
/// "SpinAxisVariation" is named although no particle system registers it.
const c8* particleParameterName(s32 type)
{
    static const c8* const names[] = {"BirthRate",
                                      "TargetSize",
                                      "SizeVariation",
                                      "Speed",
                                      "SpeedVariation",
                                      "Direction",
                                      "DirectionVariation",
                                      "SpinTime",
                                      "SpinVariation",
                                      "SpinPhase",
                                      "SpinPhaseVariation",
                                      "SpinAxis",
                                      "SpinAxisVariation",
                                      "AnimOffset",
                                      "AnimOffsetVariation",
                                      "AnimLength",
                                      "AnimLengthVariation",
                                      "AnimScaleMultiplier",
                                      "AnimScaleMultiplierVariation"};
    // The table follows the type numbers from 28 on: 28 gives "BirthRate", 39 gives "SpinAxis" and
    // 46 the last entry, so a changed order would send channels to other parameters.
    return type >= 28 && type <= 46 ? names[type - 28] : nullptr;
}

/// The first index whose key time is at least t.
s32 firstKeyFrom(const s32* times, s32 count, s32 t)
{
    s32 lo = 0, hi = count;
    // Halving needs ascending times. For times 0, 100, 200 and t = 150, the first step moves lo to
    // 2, the second moves hi to 2, and the result is 2. When all keys lie before t the result is
    // count, which ends the loop in deliver at once.
    while (lo < hi) {
        const s32 mid = lo + (hi - lo) / 2;
        if (times[mid] < t)
            lo = mid + 1;
        else
            hi = mid;
    }
    return lo;
}

} // namespace

void FxEchoNotHandledEvents(const STriggeredEvent& event, void* userData)
{
    (void)userData;
    os::Printer::log("Warning - Event not handled : See collada::CSceneNodeAnimator::setEventsCallback",
                     ELL_INFORMATION);
    if (event.Text)
        os::Printer::log(event.Text, ELL_INFORMATION);
}

// ---- events ----

void CEventsManager::deliver(s32 low, bool lowInclusive, s32 high, s32 offsetBase) const
{
    if (!Record || !Handler || Record->KeyCount <= 0)
        return;
    const s32* times = Record->KeyTimes.get();
    const SEventList* lists = Record->Lists.get();
    const s32 count = Record->KeyCount;
    for (s32 k = firstKeyFrom(times, count, low); k < count && times[k] <= high; ++k) {
        if (!lowInclusive && times[k] == low)
            continue;
        const SEventList& list = lists[k];
        const res::String* strings = list.Count > 0 ? list.Events.get() : nullptr;
        for (s32 i = 0; i < list.Count; ++i) {
            STriggeredEvent event;
            // How long ago the event was due. In a plain stretch 100..250 a key at 200 gives 50.
            // After a wrap from 900 to 50 in a clip 0..1000, a key at 950 gives 50 + (1000 - 950)
            // = 100.
            event.TimeOffset = offsetBase + (high - times[k]);
            event.Text = strings[i].c_str();
            Handler(event, UserData);
        }
    }
}

// ---- animator base ----

ISceneNodeAnimator::ISceneNodeAnimator()
    : EvaluationMode(0), BoundRoot(nullptr), Length(0), EventsManager(nullptr),
      EventsCallback(&FxEchoNotHandledEvents), EventsUserData(nullptr), EventsCovered(false), EventsCoveredTo(0)
{
}

ISceneNodeAnimator::~ISceneNodeAnimator()
{
    if (EventsManager)
        EventsManager->drop();
}

void ISceneNodeAnimator::setEventsManager(CEventsManager* manager)
{
    if (EventsManager)
        EventsManager->drop();
    // The caller's reference is taken over without a grab; the drop in the destructor or at the
    // next change gives it back.
    EventsManager = manager;
    EventsCovered = false;
}

void ISceneNodeAnimator::setEventsCallback(TriggeredEventHandler handler, void* userData)
{
    EventsCallback = handler;
    EventsUserData = userData;
    if (EventsManager)
        EventsManager->setHandler(handler, userData);
}

void ISceneNodeAnimator::updateTime(u32 timeMs)
{
    scene::ITimelineController* timeline = getTimelineCtrl();
    if (!timeline)
        return;
    const s32 previous = timeline->getCurrentTime();
    timeline->update(timeMs);
    const s32 current = timeline->getCurrentTime();
    if (!EventsManager)
        return;
    // Read after update, because its end callback may have chosen another clip.
    const s32 clipStart = timeline->getCurrentClipStart();
    const s32 clipEnd = timeline->getCurrentClipEnd();
    if (previous == current || !EventsManager->getHandler())
        return;
    // Each key time is delivered once: a range starts just after the time
    // the last delivery reached, or at its own start when the timeline was
    // moved there (a new clip, a jump, the start of a loop).
    const bool lowInclusive = !(EventsCovered && EventsCoveredTo == previous);
    if (previous < current) {
        EventsManager->deliver(previous, lowInclusive, current, 0);
    } else {
        // Time went back, which is handled as a loop: first the rest of the clip after the old
        // time, then the stretch from the clip's start to the new time. The base current -
        // clipStart adds what was played since the wrap.
        EventsManager->deliver(previous, lowInclusive, clipEnd, current - clipStart);
        EventsManager->deliver(clipStart, true, current, 0);
    }
    EventsCovered = true;
    EventsCoveredTo = current;
}

void ISceneNodeAnimator::onBind(scene::ISceneNode* node)
{
    // A second call with the same root resolves nothing again; tracks added after binding stay
    // without a target until forceBind or setTarget is called.
    if (node == BoundRoot)
        return;
    BoundRoot = node;
    if (getTargetCount() != 0)
        forceBind();
}

void ISceneNodeAnimator::onUnbind(scene::ISceneNode* node)
{
    if (!node)
        return;
    // Every target lies under the bound root (nodes, and materials, lights
    // and images the root owns): when the root lets the animator go, as it
    // does before it is deleted, nothing may stay bound.
    if (node == BoundRoot) {
        forceUnbindAll();
        return;
    }
    // forceUnbindAll clears every target itself, so a scan by name for each node it leaves would
    // be repeated work.
    if (UnbindingAll)
        return;
    const c8* uid = node->getUID();
    for (s32 i = 0; i < getTargetCount(); ++i) {
        const SChannel* channel = getAnimationTrack(i);
        if (channel && sameName(channel->Target.c_str(), uid))
            setTarget(i, nullptr);
    }
}

namespace {

bool accepts(const SChannel* mine, const c8* uri, const SChannel& c)
{
    if (!mine || !sameName(uri, c.Target.c_str()))
        return false;
    // Morph weights of one mesh share its name and type 14, so only SubIndex tells them apart: a
    // track for SubIndex 0 refuses a channel for SubIndex 2.
    if (c.Type == 14)
        return mine->Type == 14 && mine->SubIndex == c.SubIndex;
    return mine->Type == c.Type;
}

/// The morphing meshes, lights and materials of a root by the names channels
/// bind them by (mesh id, light id, effect id), each registry indexed when a
/// channel first asks for it; the first entry of a name is kept, as a scan
/// in registry order would find it.
class CBindingIndex {
public:
    explicit CBindingIndex(CRootSceneNode* root) : Root(root)
    {
        const CResFile* file = root ? root->getDatabase().getResFile() : nullptr;
        // Channel names that lie in the file image can then be remembered by address, which spares
        // the hashing when many tracks share a name.
        if (file)
            Texts.setStableRange(file->getContainer().image, file->getContainer().imageSize);
    }

    scene::CColladaMorphingMesh* getMorph(const c8* name)
    {
        if (!MorphsIndexed) {
            for (u32 k = 0; k < Root->MorphingMeshes.size(); ++k)
                add(Morphs, Root->MorphingMeshes[k]->getId(), Root->MorphingMeshes[k]);
            // A flag rather than a test for an empty map, so that a root without morphing meshes
            // is scanned only once. Meshes registered after this are not seen by this index; each
            // forceBind builds a new one.
            MorphsIndexed = true;
        }
        return find(Morphs, name);
    }

    CLightSceneNode* getLight(const c8* name)
    {
        if (!LightsIndexed) {
            for (u32 k = 0; k < Root->Lights.size(); ++k) {
                CLightSceneNode* light = dynamic_cast<CLightSceneNode*>(Root->Lights[k]);
                if (light && light->getLightID())
                    add(Lights, light->getLightID()->Id.c_str(), light);
            }
            LightsIndexed = true;
        }
        return find(Lights, name);
    }

    CMaterial* getEffectMaterial(const c8* name)
    {
        if (!MaterialsIndexed) {
            for (u32 k = 0; k < Root->Materials.size(); ++k) {
                const SMaterial* record = Root->Materials[k]->getRecord();
                const SEffect* effect = record ? record->Effect.get() : nullptr;
                // Keyed by the effect's id, not the material's own: of two materials that share an
                // effect, only the first in the registry can be found.
                if (effect)
                    add(Materials, effect->Id.c_str(), Root->Materials[k]);
            }
            MaterialsIndexed = true;
        }
        return find(Materials, name);
    }

private:
    template <class T>
    void add(std::unordered_map<s32, T*>& map, const c8* name, T* entry)
    {
        const s32 number = Texts.add(name);
        if (number >= 0)
            map.emplace(number, entry);
    }
    template <class T>
    T* find(const std::unordered_map<s32, T*>& map, const c8* name) const
    {
        const auto found = map.find(Texts.find(name));
        return found == map.end() ? nullptr : found->second;
    }

    CRootSceneNode* Root;
    CTextNumbers Texts;
    std::unordered_map<s32, scene::CColladaMorphingMesh*> Morphs;
    std::unordered_map<s32, CLightSceneNode*> Lights;
    std::unordered_map<s32, CMaterial*> Materials;
    bool MorphsIndexed = false, LightsIndexed = false, MaterialsIndexed = false;
};

} // namespace

bool ISceneNodeAnimator::hasCompatibleTarget(const SChannel& channel) const
{
    for (s32 i = 0; i < getTargetCount(); ++i)
        if (accepts(getAnimationTrack(i), getBindURI(i), channel))
            return true;
    return false;
}

bool ISceneNodeAnimator::setCompatibleTarget(const SChannel& channel, void* target)
{
    // The search stops at the first accepted track; later ones with the same name and type keep
    // the targets they have.
    for (s32 i = 0; i < getTargetCount(); ++i)
        if (accepts(getAnimationTrack(i), getBindURI(i), channel)) {
            setTarget(i, target);
            return true;
        }
    return false;
}

void ISceneNodeAnimator::setTarget(const c8* name, void* target)
{
    for (s32 i = 0; i < getTargetCount(); ++i)
        if (sameName(getBindURI(i), name)) {
            setTarget(i, target);
            return;
        }
}

void ISceneNodeAnimator::forceBind()
{
    if (!BoundRoot)
        return;
    CRootSceneNode* root = dynamic_cast<CRootSceneNode*>(BoundRoot);
    CBindingIndex registries(root);
    for (s32 i = 0; i < getTargetCount(); ++i) {
        const c8* name = getBindURI(i);
        const SChannel* channel = getAnimationTrack(i);
        const s32 type = channel ? channel->Type : 0;
        void* target = nullptr;
        // Types 1 to 4 bind the position, 5 and 9 the rotation, 10 to 13 the scale and 20 the node
        // itself. Type 0, given to a track without a channel, matches no branch and ends with a
        // null target.
        if ((type >= 1 && type <= 5) || (type >= 9 && type <= 13) || type == 20) {
            scene::ISceneNode* node = findSceneNodeFromUID(BoundRoot, name);
            if (node) {
                node->addBindedAnimator(this);
                if (type <= 4) {
                    // The address of what the getter refers to, so the track can write there
                    // without calling a setter; the const_cast lifts the getter's const.
                    target = const_cast<core::vector3d<f32>*>(&node->getPosition());
                    node->setIsAnimated(scene::ESNAF_POSITION, true);
                } else if (type == 5 || type == 9) {
                    target = const_cast<core::quaternion*>(&node->getRotation());
                    node->setIsAnimated(scene::ESNAF_ROTATION, true);
                } else if (type == 20) {
                    target = node;
                } else {
                    target = const_cast<core::vector3d<f32>*>(&node->getScale());
                    node->setIsAnimated(scene::ESNAF_SCALE, true);
                }
            }
        } else if (type == 14 && root) {
            // SubIndex n drives weight n + 1: SubIndex 0 binds weight 1.
            if (scene::CColladaMorphingMesh* mesh = registries.getMorph(name))
                target = mesh->getWeightTarget((u32)channel->SubIndex + 1);
        } else if (type == 15 && root) {
            CImage* image = root->findImage(name);
            // An image that is not in the registry yet is made here and appended, so that a later
            // channel with the same name finds it instead of making another.
            if (!image && name) {
                image = root->getDatabase().constructImage(name, root);
                if (image)
                    root->Images.push_back(image);
            }
            if (image)
                target = image->getCurrentTextureSlot();
        } else if (type == 16 && root) {
            if (CLightSceneNode* light = registries.getLight(name))
                target = &light->getLightData().DiffuseColor;
        } else if (((type >= 21 && type <= 26) || (type >= 47 && type <= 61) || (type >= 257 && type <= 261)) &&
                   root) {
            if (CMaterial* material = registries.getEffectMaterial(name)) {
                material->refreshImageList();
                // All types of this branch get the same pointer, to the whole Material and not to
                // a single field.
                target = &material->Material;
            }
        } else if (const c8* parameter = root ? particleParameterName(type) : nullptr) {
            CParticleSystemSceneNode* node = root->getParticleSystem(name);
            if (ps::IParticleSystem* system = node ? node->getParticleSystem() : nullptr)
                target = system->getParameter(parameter);
        }
        // Set even when nothing was found, so that a pointer from an earlier root cannot stay
        // behind.
        setTarget(i, target);
    }
}

void ISceneNodeAnimator::forceUnbindAll()
{
    scene::ISceneNode* root = BoundRoot;
    if (!root)
        return;
    // Forgotten first: leaving a node calls back into onUnbind.
    BoundRoot = nullptr;
    UnbindingAll = true;
    for (s32 i = 0; i < getTargetCount(); ++i) {
        // The nodes are looked up by name again, so the tree still has to be intact here; targets
        // that are not nodes, such as materials, are only set to null.
        if (scene::ISceneNode* node = findSceneNodeFromUID(root, getBindURI(i)))
            node->removeBindedAnimator(this);
        setTarget(i, nullptr);
    }
    UnbindingAll = false;
}

} // namespace collada
} // namespace zoz
