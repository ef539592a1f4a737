/*
 * Loads an effect scene into a record and plays its clip once per borrow. PlayAt claims a free
 * record, shows its node and lets the timeline run to its end, where the callback hides the node,
 * rewinds and frees the record. LoadScene has to run first, because it hooks that callback with
 * the record's own address, so the record must stay put afterwards.
 */
#include "SFX_3DSprite.h"

#include "SfxEngine.h"
#include "ISceneManager.h"
#include "ISceneNode.h"
#include "ISceneNodeAnimator.h"
#include "ITimelineController.h"

void SSfx3DSprite::AnimFinished(zoz::scene::ITimelineController* controller, void* record)
{
    SSfx3DSprite* self = static_cast<SSfx3DSprite*>(record);
    if (self) {
        self->bFree = true;
        if (self->pNode)
            self->pNode->setVisible(false);
    }
    if (controller) {
        controller->setLoop(false);
        controller->jumpTo(0);
    }
}

void SSfx3DSprite::AnimFinishedNew(zoz::scene::ITimelineController*, void* record)
{
    if (SSfx3DSprite* self = static_cast<SSfx3DSprite*>(record))
        self->bFree = true;
}

void SSfx3DSprite::LoadScene(const char* file)
{
    zoz::scene::ISceneManager* smgr = SfxSceneManager();
    pNode = smgr ? smgr->loadColladaScene(file) : nullptr;
    pTimeline = nullptr;
    // A scene without a usable animator keeps its node but a null pTimeline, so no clip end frees
    // it; Rewind still does.
    if (!pNode || pNode->getAnimators().empty())
        return;
    zoz::scene::ISceneNodeAnimator* animator = *pNode->getAnimators().begin();
    if (!animator || animator->getLength() == 0 || !animator->getTimelineCtrl())
        return;
    pTimeline = animator->getTimelineCtrl();
    pTimeline->EndCallback = &SSfx3DSprite::AnimFinished;
    pTimeline->EndCallbackUserData = this;
    pTimeline->setLoop(true);
}

void SSfx3DSprite::Rewind()
{
    AnimFinished(pTimeline, this);
}

void SSfx3DSprite::PlayAt(float x, float y, float z)
{
    if (!bFree)
        return;
    bFree = false;
    if (pNode) {
        pNode->setVisible(true);
        pNode->setPosition(x, y, z);
    }
    if (pTimeline)
        pTimeline->setLoop(false);
}
