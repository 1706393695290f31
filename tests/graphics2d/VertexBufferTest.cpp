// VertexBufferTest.cpp - the lock rule both dynamic buffers share: the first
// lock discards, appends use no-overwrite locks, and the lock that would
// reach the end discards and starts at 0 again.

#include "graphics/DynamicVertexBuffer.h"
#include "graphics/VertexBuffer.h"
#include "tests/graphics2d/FakeDeviceTest.h"

namespace {

using g2dtest::FakeDeviceTest;

// Runs the same tests over two buffer classes and a fake device that records creations and locks.
// Each test builds a buffer from a format and a capacity in vertices, then passes Lock a count and
// a start that Lock writes back. The start is compared with the flags, byte offset and byte size
// that arrived at the recorded Direct3D buffer. A successful Lock is paired with Unlock before the
// next one, and the position carries over between the locks of one buffer.
constexpr DWORD kAppend = 0x1800;
constexpr DWORD kDiscard = 0x2800;

// The fixture is a template so that the suite can be repeated per buffer class. Test bodies reach
// inherited members through this->, because their base class depends on the type parameter.
template <class Buffer>
class LockRuleTest : public FakeDeviceTest {};

using BufferTypes = ::testing::Types<VertexBuffer, DynamicVertexBuffer>;
TYPED_TEST_SUITE(LockRuleTest, BufferTypes);

TYPED_TEST(LockRuleTest, CreatesDynamicWriteOnlyBufferInDefaultPool) {
    unsigned format = 0x144, capacity = 128;
    TypeParam buffer(this->device.get(), format, capacity);
    auto created = this->fake().Named("CreateVertexBuffer");
    ASSERT_EQ(created.size(), 1u);
    // The capacity counts vertices while the device is asked for bytes, hence the factor of the
    // class's stride.
    EXPECT_EQ(created[0].a, 128u * TypeParam::kStride);
    EXPECT_EQ(created[0].b, 0x208u);
    EXPECT_EQ(created[0].c, 0x144u);
    EXPECT_EQ(this->fake().lastPool, D3DPOOL_DEFAULT);
    EXPECT_NE(buffer.GetBuffer(), nullptr);
}

TYPED_TEST(LockRuleTest, QuadsOfOneFillStartEveryFourVerticesAndThe32ndDiscards) {
    unsigned format = 0x144, capacity = 128;
    TypeParam buffer(this->device.get(), format, capacity);
    g2dtest::RecordingVertexBuffer* d3dBuffer = this->fake().LastBuffer();
    const unsigned stride = TypeParam::kStride;
    // Quad 30 starts at 120. Quad 31 would cover 124 to 128, which fits exactly but reaches the
    // end, so it discards and starts at 0. Quad 32 appends again at 4, which shows that the
    // position was reset too.
    for (unsigned quad = 0; quad < 33; ++quad) {
        // 99 is not a multiple of 4, so a Lock that left start unwritten could not match an
        // expected value.
        unsigned count = 4, start = 99;
        ASSERT_NE(buffer.Lock(count, start), nullptr) << "quad " << quad;
        buffer.Unlock();
        // The first lock after creation and the 32nd since then discard.
        const unsigned expectedStart = (quad % 31) * 4;
        const bool discards = quad == 0 || quad == 31;
        EXPECT_EQ(start, expectedStart) << "quad " << quad;
        ASSERT_EQ(d3dBuffer->locks.size(), quad + 1);
        const g2dtest::LockCall& lock = d3dBuffer->locks.back();
        EXPECT_EQ(lock.flags, discards ? kDiscard : kAppend) << "quad " << quad;
        EXPECT_EQ(lock.offset, expectedStart * stride);
        EXPECT_EQ(lock.size, 4 * stride);
    }
    EXPECT_EQ(d3dBuffer->unlocks, 33);
}

TYPED_TEST(LockRuleTest, CountsAboveOrAtTheCapacity) {
    unsigned format = 0x142, capacity = 12;
    TypeParam buffer(this->device.get(), format, capacity);
    g2dtest::RecordingVertexBuffer* d3dBuffer = this->fake().LastBuffer();

    // One vertex more than the capacity is refused before the device is asked: start becomes 0 and
    // no lock is recorded.
    unsigned count = 13, start = 7;
    EXPECT_EQ(buffer.Lock(count, start), nullptr);
    EXPECT_EQ(start, 0u);
    EXPECT_TRUE(d3dBuffer->locks.empty());

    unsigned small = 2;
    ASSERT_NE(buffer.Lock(small, start), nullptr);  // the first lock: discard
    buffer.Unlock();
    ASSERT_NE(buffer.Lock(small, start), nullptr);
    buffer.Unlock();
    EXPECT_EQ(start, 2u);
    EXPECT_EQ(d3dBuffer->locks.back().flags, kAppend);

    // The position is now 4, and 4 + 12 passes the end, so this lock discards. A count equal to
    // the capacity is still allowed, because it fits from 0.
    unsigned all = 12;
    ASSERT_NE(buffer.Lock(all, start), nullptr);
    buffer.Unlock();
    EXPECT_EQ(start, 0u);
    EXPECT_EQ(d3dBuffer->locks.back().flags, kDiscard);
    EXPECT_EQ(d3dBuffer->locks.back().size, 12 * TypeParam::kStride);
}

TYPED_TEST(LockRuleTest, FailedCreationOrLockGivesNull) {
    this->fake().failCreateBuffer = D3DERR_OUTOFVIDEOMEMORY;
    unsigned format = 0x144, capacity = 128;
    // A failed creation does not throw. The object exists without a Direct3D buffer, and its Lock
    // returns null.
    TypeParam missing(this->device.get(), format, capacity);
    EXPECT_EQ(missing.GetBuffer(), nullptr);
    unsigned count = 4, start = 5;
    EXPECT_EQ(missing.Lock(count, start), nullptr);
    missing.Unlock();  // harmless without a buffer

    this->fake().failCreateBuffer = S_OK;
    TypeParam failing(this->device.get(), format, capacity);
    // Here the buffer exists and only its lock fails, so Unlock has to know that nothing is
    // locked.
    this->fake().LastBuffer()->failLocks = true;
    EXPECT_EQ(failing.Lock(count, start), nullptr);
    failing.Unlock();
    EXPECT_EQ(this->fake().LastBuffer()->unlocks, 0) << "an unlocked buffer is not unlocked";
}

}  // namespace
