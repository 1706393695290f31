// Camera.cpp - the camera's three vectors.

#include "graphics/Camera.h"

// The target and up vectors are replaced whole by their setters, while position is inherited and
// so assigned in the body.
Camera::Camera(D3DXVECTOR3 eye, D3DXVECTOR3 lookAt, D3DXVECTOR3 upDirection)
    : target(lookAt), up(upDirection) {
    position = eye;
}

void Camera::SetTarget(float x, float y, float z) { target = D3DXVECTOR3(x, y, z); }

void Camera::SetUp(float x, float y, float z) { up = D3DXVECTOR3(x, y, z); }
