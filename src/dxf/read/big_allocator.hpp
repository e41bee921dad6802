#pragma once
// Allocation of the reader's large buffers (the file's bytes, the tags): blocks of 2 MB and more
// come straight from the system with transparent huge pages requested where the system offers
// them, since touching fresh memory page by page costs more than reading a DXF file does.

#include <cstddef>
#include <new>

namespace dxfclean::dxf {

void* allocate_big(std::size_t bytes);
void release_big(void* p, std::size_t bytes) noexcept;

template <class T>
struct BigAllocator {
    using value_type = T;
    BigAllocator() = default;
    template <class U>
    BigAllocator(const BigAllocator<U>&) noexcept {}
    T* allocate(std::size_t n) {
        if (n > static_cast<std::size_t>(-1) / sizeof(T)) throw std::bad_alloc();
        return static_cast<T*>(allocate_big(n * sizeof(T)));
    }
    void deallocate(T* p, std::size_t n) noexcept { release_big(p, n * sizeof(T)); }
    template <class U>
    bool operator==(const BigAllocator<U>&) const noexcept {
        return true;
    }
};

// An owned block of bytes from allocate_big (one byte more than asked, so never empty).
class ByteBuffer {
  public:
    ByteBuffer() = default;
    explicit ByteBuffer(std::size_t size)
        : data_(static_cast<char*>(allocate_big(size + 1))), size_(size), capacity_(size + 1) {}
    ~ByteBuffer() { reset(); }
    ByteBuffer(ByteBuffer&& other) noexcept { take(other); }
    ByteBuffer& operator=(ByteBuffer&& other) noexcept {
        if (this != &other) {
            reset();
            take(other);
        }
        return *this;
    }
    ByteBuffer(const ByteBuffer&) = delete;
    ByteBuffer& operator=(const ByteBuffer&) = delete;

    char* data() { return data_; }
    const char* data() const { return data_; }
    std::size_t size() const { return size_; }
    // Only the first `size` bytes are in use (a file that shrank while it was read).
    void shrink_to(std::size_t size) { size_ = size < size_ ? size : size_; }

  private:
    void take(ByteBuffer& other) noexcept {
        data_ = other.data_;
        size_ = other.size_;
        capacity_ = other.capacity_;
        other.data_ = nullptr;
        other.size_ = other.capacity_ = 0;
    }
    void reset() noexcept {
        if (data_) release_big(data_, capacity_);
        data_ = nullptr;
    }

    char* data_ = nullptr;
    std::size_t size_ = 0;
    std::size_t capacity_ = 0;
};

}  // namespace dxfclean::dxf
