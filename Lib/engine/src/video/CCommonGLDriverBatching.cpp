// The common GL driver: flushing the batch, the per-frame batch space,
// recording batches into a caller's store, and process buffers.

#include "CCommonGLDriver.h"

#include "CBatchBuffer.h"
#include "CProcessBufferHeap.h"
#include "zozAllocator.h"

#include <new>

namespace zoz {
namespace video {

namespace {
// The largest vertex space: 65535 vertices of the widest layout.
constexpr u32 kMaxBatchVertexBytes = 2883540;

// Whether vertices start .. end - 1 of the given stride make a block the
// allocators can be asked for: end not before start, and a size that fits
// their signed 32-bit byte count.
bool blockSizeFits(u32 start, u32 end, u32 stride)
{
    // The order test runs first, so the unsigned subtraction cannot wrap. The product is taken in
    // 64 bits: 268435456 vertices of 16 bytes would wrap to 0 in 32 bits and pass.
    return end >= start && static_cast<u64>(end - start) * stride <= 0x7FFFFFFFu;
}
} // namespace

// Empties the pending batch: outside a recording it is drawn, during one it is offered to the
// store and not drawn.
void CCommonGLDriver::flush()
{
    if (!BatchBuffer || BatchBuffer->getIndexCount() == 0)
        return;
    if (CompileData) {
        IBatchStore* store = CompileData->BatchStore;
        // Without a store, a batch id or the store's consent, the recorded geometry is discarded
        // by the clear below.
        if (store && CompileBatchId != -1 && store->keepBatch(CompileBatchId)) {
            scene::CBatchBuffer* snapshot = new scene::CBatchBuffer(BatchBuffer);
            store->storeBatch(CompileBatchId, snapshot);
            // This gives up the local reference, so the snapshot lives on through the store's own.
            // Resetting the id keeps a later flush from storing under it again.
            snapshot->drop();
            CompileBatchId = -1;
        }
        BatchBuffer->clear();
        return;
    }
    Flushing = true;
    if (getOption(EDO_DYNAMIC_BATCHING)) {
        // Batching is off while the batch is drawn, so its draw is not appended to the batch
        // itself. Calling the base setOption keeps this class's override from running in
        // mid-flush.
        CNullDriver::setOption(EDO_DYNAMIC_BATCHING, false);
        drawMeshBuffer(BatchBuffer);
        BatchBuffer->clear();
        CNullDriver::setOption(EDO_DYNAMIC_BATCHING, true);
    } else {
        drawMeshBuffer(BatchBuffer);
        BatchBuffer->clear();
    }
    Flushing = false;
}

// A size of 0 leaves that buffer as it is. Nothing is released here, so old space must be handed
// back first, as endCompile does.
void CCommonGLDriver::allocateDynamicBatch(u32 vertexBytes, u32 indexBytes)
{
    if (vertexBytes > kMaxBatchVertexBytes)
        vertexBytes = kMaxBatchVertexBytes;
    if (vertexBytes)
        BatchBuffer->setVertexBuffer(allocProcessBuffer(static_cast<int>(vertexBytes)), vertexBytes, false, false);
    if (indexBytes)
        BatchBuffer->setIndexBuffer(allocProcessBuffer(static_cast<int>(indexBytes)), indexBytes, false, false);
    updateEffectiveBatchLimit();
}

// Both size pointers may be null. Capacities are read before the buffers are detached with size 0.
// Callers flush first, because the pending contents go with the storage.
void CCommonGLDriver::releaseDynamicBatch(u32* vertexBytes, u32* indexBytes)
{
    if (vertexBytes)
        *vertexBytes = BatchBuffer->getVertexBytesCapacity();
    if (BatchBuffer->getVertexStorage()) {
        releaseProcessBuffer(EPBT_SCRATCH, BatchBuffer->getVertexStorage(), 0, 0);
        BatchBuffer->setVertexBuffer(nullptr, 0, false, false);
    }
    // Rounded down to a whole number of 16-bit indices: 4097 becomes 4096.
    if (indexBytes)
        *indexBytes = BatchBuffer->getIndexBytesCapacity() & ~1u;
    if (BatchBuffer->getIndexStorage()) {
        releaseProcessBuffer(EPBT_SCRATCH, BatchBuffer->getIndexStorage(), 0, 0);
        BatchBuffer->setIndexBuffer(nullptr, 0, false, false);
    }
    updateEffectiveBatchLimit();
}

void CCommonGLDriver::beginCompile(ICompileData* data)
{
    // Must come before CompileData is set, so that earlier geometry is drawn and not recorded.
    flush();
    SavedCompileBatching = getOption(EDO_DYNAMIC_BATCHING);
    setOption(EDO_DYNAMIC_BATCHING, true);
    CompileData = data;
    CompileBatchId = -1;
    releaseDynamicBatch(&SavedVertexBytes, &SavedIndexBytes);
    if (data && data->VertexBytes) {
        const u32 vb = data->VertexBytes < kMaxBatchVertexBytes ? data->VertexBytes : kMaxBatchVertexBytes;
        BatchBuffer->setVertexBuffer(allocProcessBuffer(static_cast<int>(vb)), vb, false, false);
    }
    if (data && data->IndexBytes)
        BatchBuffer->setIndexBuffer(allocProcessBuffer(static_cast<int>(data->IndexBytes)), data->IndexBytes, false,
                                    false);
    SavedBatchingLimit = BatchingLimit;
    // Read after the new buffer is in place, because the limit follows its capacity: 32768 bytes
    // give 2730.
    BatchingLimit = BatchBuffer->getVertexBytesCapacity() / 12;
    updateEffectiveBatchLimit();
}

void CCommonGLDriver::endCompile()
{
    // CompileData must still be set here, so that the last batch reaches the store instead of the
    // screen.
    flush();
    CompileData = nullptr;
    releaseDynamicBatch(nullptr, nullptr);
    allocateDynamicBatch(SavedVertexBytes, SavedIndexBytes);
    BatchingLimit = SavedBatchingLimit;
    // Needed again: allocateDynamicBatch updated the limit while BatchingLimit still held the
    // recording's value.
    updateEffectiveBatchLimit();
    setOption(EDO_DYNAMIC_BATCHING, SavedCompileBatching);
}

// Process buffers --------------------------------------------------------------------------

u32 CCommonGLDriver::getProcessBuffer(u32 start, u32 end, u32 components, E_PROCESS_BUFFER_TYPE type,
                                      S3DVertexComponentArrays& A, IDriverBinding** slot, bool allocate)
{
    if (type == EPBT_SCRATCH) {
        // A binding that already has a kept buffer or a recorded batch makes scratch space
        // needless.
        if (slot && *slot) {
            if (SBinding* b = dynamic_cast<SBinding*>(*slot))
                if (b->Buffer || b->BatchStore)
                    return EPBR_USE_BINDING;
        }
        if (start == end || !components)
            return EPBR_NONE;
        const u32 stride = detail::getStrides(components, A);
        if (!blockSizeFits(start, end, stride))
            return EPBR_NONE;
        u8* block = static_cast<u8*>(allocProcessBuffer(static_cast<int>((end - start) * stride)));
        if (!block)
            return EPBR_NONE;
        // The pointers are shifted back so that callers index by absolute vertex number. With
        // start 100 and stride 24 the base lies 2400 bytes before the block, and vertex 100 falls
        // on its first byte.
        detail::assignPointers(block - start * stride, stride, components, A);
        return EPBR_FILL;
    }
    if (type != EPBT_KEPT)
        return EPBR_FILL;
    if (!slot)
        return EPBR_NONE;
    if (!*slot)
        *slot = new SBinding(this);
    SBinding* b = dynamic_cast<SBinding*>(*slot);
    if (!b)
        return EPBR_NONE;

    // A recorded batch takes precedence over a kept buffer, which is released.
    if (b->BatchStore) {
        if (b->Buffer)
            releaseProcessBuffer(EPBT_KEPT, b, b->Start, b->Stride);
        scene::CBatchBuffer* batch = b->BatchStore->getStoredBatch(b->BatchId);
        if (!batch)
            return EPBR_NONE;
        u16 first = 0, second = 0;
        b->BatchStore->getSegmentRange(b->BatchId, b->Segment, first, second);
        // The caller writes vertices start .. end - 1 from the segment's
        // first vertex on: they must lie inside the recorded batch.
        if (end < start || first + static_cast<u64>(end - start) > batch->getVertexCount())
            return EPBR_NONE;
        const S3DVertexComponentArrays& B = *static_cast<const S3DVertexComponentArrays*>(batch->getVertices());
        // Signed, since the segment may begin below the caller's start: first 10, start 50 and
        // stride 32 give -1280. Normals use the same offset, so they must share the position
        // stride.
        const s64 offset = (static_cast<s64>(first) - static_cast<s64>(start)) * B.Position.Stride;
        if (components & EVC_POSITION) {
            A.Position.Pointer = B.Position.Pointer + offset;
            A.Position.Stride = B.Position.Stride;
        }
        if (components & EVC_NORMAL) {
            A.Normal.Pointer = B.Normal.Pointer ? B.Normal.Pointer + offset : nullptr;
            A.Normal.Stride = B.Normal.Stride;
        }
        return EPBR_IN_BATCH;
    }

    // An exact match reuses the buffer. Its stored base is already shifted, so it is assigned as
    // it stands.
    if (b->Buffer && b->Start == start && b->End == end && b->Components == components) {
        if (start == end || !components)
            return EPBR_FILL;
        const u32 stride = detail::getStrides(components, A);
        detail::assignPointers(b->Buffer, stride, components, A);
        return EPBR_FILL;
    }
    // Without leave to allocate, the result tells a buffer of another range or layout from no
    // buffer at all.
    if (!allocate)
        return b->Buffer ? EPBR_OTHER_RANGE : EPBR_USE_BINDING;
    if (b->Buffer)
        releaseProcessBuffer(EPBT_KEPT, b, b->Start, b->Stride);
    if (start == end || !components) {
        b->Start = start;
        b->End = end;
        b->Components = components;
        return EPBR_NONE;
    }
    const u32 stride = detail::getStrides(components, A);
    u8* block = blockSizeFits(start, end, stride)
                    ? new (EMH_DEFAULT) u8[static_cast<size_t>(end - start) * stride]
                    : nullptr;
    if (!block) {
        b->Start = start;
        b->End = end;
        b->Components = components;
        return EPBR_NONE;
    }
    // The binding keeps the shifted base, so Start and Stride must be stored with it:
    // releaseProcessBuffer needs both to find the block again.
    u8* base = block - static_cast<size_t>(start) * stride;
    detail::assignPointers(base, stride, components, A);
    b->Buffer = base;
    b->Start = start;
    b->End = end;
    b->Components = components;
    b->Stride = stride;
    return EPBR_FILL;
}

// For scratch space, buffer is the shifted base and needs the start and stride it was made with.
// For kept space it is the SBinding itself, passed as exactly that type because void* loses it,
// and start and stride are ignored.
void CCommonGLDriver::releaseProcessBuffer(E_PROCESS_BUFFER_TYPE type, void* buffer, u32 start, u32 stride)
{
    if (type == EPBT_SCRATCH) {
        zoz::releaseProcessBuffer(static_cast<u8*>(buffer) + static_cast<size_t>(start) * stride);
    } else if (type == EPBT_KEPT) {
        SBinding* b = static_cast<SBinding*>(buffer);
        if (b && b->Buffer) {
            delete[] (b->Buffer + static_cast<size_t>(b->Start) * b->Stride);
            b->Buffer = nullptr;
            // Clearing the fields makes a second release harmless and keeps the old range from
            // matching a new request.
            b->Start = b->End = b->Components = b->Stride = 0;
        }
    }
}

} // namespace video
} // namespace zoz
