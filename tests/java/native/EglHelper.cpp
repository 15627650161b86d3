// The JNI side of tests/java/EglHelper.java.
#include <GLES2/gl2.h>
#include <jni.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "host/desktop/EglOffscreenContext.h"

namespace {
std::unique_ptr<EglOffscreenContext> context;
}

extern "C" {

JNIEXPORT jstring JNICALL Java_EglHelper_create(JNIEnv* env, jclass, jint width, jint height) {
    context.reset();
    std::string why;
    context = EglOffscreenContext::create(width, height, why);
    return context ? nullptr : env->NewStringUTF(why.c_str());
}

JNIEXPORT void JNICALL Java_EglHelper_destroy(JNIEnv*, jclass) {
    context.reset();
}

JNIEXPORT jbyteArray JNICALL Java_EglHelper_readPixels(JNIEnv* env, jclass, jint width,
                                                       jint height) {
    const size_t row = size_t(width) * 4;
    std::vector<uint8_t> bottomUp(row * size_t(height)), topDown(bottomUp.size());
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    for (int y = 0; y < height; ++y)
        std::memcpy(topDown.data() + size_t(y) * row,
                    bottomUp.data() + size_t(height - 1 - y) * row, row);
    jbyteArray out = env->NewByteArray(jsize(topDown.size()));
    if (out)
        env->SetByteArrayRegion(out, 0, jsize(topDown.size()),
                                reinterpret_cast<const jbyte*>(topDown.data()));
    return out;
}

}  // extern "C"
